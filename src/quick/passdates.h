// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/field.h>
#include <Ticova/fieldformatter.h>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

//! Shows the dates a pass writes (ISO 8601 texts) in the time zone of the place they belong to.
class PassDates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PassDates(QObject *parent = nullptr);

    //! The hour and minute of \a date in the zone \a zone (an IANA name such as "Europe/Berlin").
    Q_INVOKABLE QString time(const QString &date, const QString &zone = {}) const;
    //! The day of \a date in \a zone, in the locale's short form.
    Q_INVOKABLE QString day(const QString &date, const QString &zone = {}) const;
    //! The day, hour and minute of \a date in \a zone.
    Q_INVOKABLE QString dayAndTime(const QString &date, const QString &zone = {}) const;

    //! The value of \a field as its issuer asked, for the default locale and the system's zone.
    Q_INVOKABLE QString fieldValue(const Ticova::Field &field) const;
    //! fieldValue() as styled text, its links (as the field's data detectors find them) as anchors.
    Q_INVOKABLE QString fieldText(const Ticova::Field &field) const;
    //! A formatter for the default locale and the system's time zone, as they are now.
    Q_INVOKABLE Ticova::FieldFormatter formatter() const;

    //! The hour and minute of \a at in its own zone, in the default locale's short form.
    static QString shortTime(const QDateTime &at);
    //! The day of \a at in its own zone, in the default locale's short form.
    static QString shortDay(const QDateTime &at);

    //! \a date read from ISO 8601, moved to \a zone when the system knows that zone; otherwise in the
    //! offset it was written with. Invalid when \a date is not a date.
    static QDateTime inZone(const QString &date, const QString &zone);
};
