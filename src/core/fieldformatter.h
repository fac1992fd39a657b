// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "field.h"
#include "textlink.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace Ticova {

class FieldFormatterPrivate;

//! Formats field values as their issuer asked, for one locale and one time zone.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT FieldFormatter
{
    Q_GADGET
    Q_PROPERTY(QLocale locale READ locale CONSTANT)
    Q_PROPERTY(QString timeZoneId READ timeZoneId CONSTANT)

public:
    //! The lengths of "dateStyle" and "timeStyle".
    enum Style {
        None,
        Short,
        Medium,
        Long,
        Full,
    };
    Q_ENUM(Style)

    //! The forms of "numberStyle".
    enum NumberStyle {
        Decimal,
        Percent,
        Scientific,
        SpellOut,
    };
    Q_ENUM(NumberStyle)

    //! The default locale and the system's time zone, as they are when the formatter is made.
    FieldFormatter();
    FieldFormatter(const QLocale &locale, const QTimeZone &timeZone);
    FieldFormatter(const FieldFormatter &other);
    FieldFormatter(FieldFormatter &&other) noexcept;
    FieldFormatter &operator=(const FieldFormatter &other);
    FieldFormatter &operator=(FieldFormatter &&other) noexcept;
    ~FieldFormatter();

    QLocale locale() const;
    QTimeZone timeZone() const;
    //! The IANA name of timeZone(), such as "Europe/Berlin".
    QString timeZoneId() const;

    //! The value of \a field as its issuer asked; relative dates are told against the current time.
    Q_INVOKABLE QString format(const Ticova::Field &field) const;
    //! The value of \a field as its issuer asked; relative dates are told against \a now.
    Q_INVOKABLE QString format(const Ticova::Field &field, const QDateTime &now) const;
    //! The links that the field's "dataDetectorTypes" asks for, in the text format() gives.
    Q_INVOKABLE QList<Ticova::TextLink> links(const Ticova::Field &field) const;

    QString formatNumber(double number, NumberStyle style) const;
    QString formatMoney(double amount, const QString &currencyCode) const;
    QString formatDateTime(const QDateTime &dateTime, Style dateStyle, Style timeStyle,
                           bool ignoresTimeZone = false) const;
    //! How far \a at lies from \a now, such as "in 3 days" or "2 hours ago".
    QString formatRelative(const QDateTime &at, const QDateTime &now) const;
    //! The parts of \a text that are links of the kinds \a types.
    QList<TextLink> links(const QString &text, TextLink::Types types) const;

    //! The date part a date-time value of \a field shows.
    static Style dateStyle(const Field &field);
    //! The time part a date-time value of \a field shows.
    static Style timeStyle(const Field &field);
    static NumberStyle numberStyle(const Field &field);
    static bool ignoresTimeZone(const Field &field);
    static bool isRelative(const Field &field);
    //! Which links to find in the field's text; all kinds when the field does not say.
    static TextLink::Types dataDetectorTypes(const Field &field);

private:
    std::shared_ptr<const FieldFormatterPrivate> d;
};

}
