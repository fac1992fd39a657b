// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/field.h>
#include <Ticova/pass.h>
#include <Ticova/passdetails.h>
#include <Ticova/relevance.h>
#include <Ticova/semantictags.h>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

//! What a pass means beyond its fields, for QML: semantic tags, relevance and further details.
class PassInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PassInfo(QObject *parent = nullptr);

    Q_INVOKABLE Ticova::SemanticTags semantics(Ticova::Pass *pass) const;
    Q_INVOKABLE Ticova::Relevance relevance(Ticova::Pass *pass) const;
    Q_INVOKABLE Ticova::PassDetails details(Ticova::Pass *pass) const;
    Q_INVOKABLE Ticova::SemanticTags fieldSemantics(const Ticova::Field &field) const;

    //! \a t as a short time ("09:40", never with seconds) in the IANA zone \a timeZone, or in
    //! the pass's own offset when the zone is empty or unknown.
    Q_INVOKABLE QString formatTime(const QDateTime &t, const QString &timeZone = {}) const;
    //! \a t as a short date in the IANA zone \a timeZone, as formatTime() picks it.
    Q_INVOKABLE QString formatDate(const QDateTime &t, const QString &timeZone = {}) const;
};
