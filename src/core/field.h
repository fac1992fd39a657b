// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace Ticova {

class FieldPrivate;
class Pass;

//! One labelled field of a pass; once its Pass is gone it reads as a field without one.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Field
{
    Q_GADGET
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QVariant value READ value CONSTANT)
    Q_PROPERTY(QString valueDisplayString READ valueDisplayString CONSTANT)
    Q_PROPERTY(QString changeMessage READ changeMessage CONSTANT)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment CONSTANT)
    Q_PROPERTY(QString currencyCode READ currencyCode CONSTANT)
    Q_PROPERTY(int row READ row CONSTANT)
    Q_PROPERTY(bool isRichText READ isRichText CONSTANT)

public:
    Field();
    Field(const QJsonObject &obj, const Pass *pass);
    Field(const Field &other);
    Field(Field &&other) noexcept;
    Field &operator=(const Field &other);
    ~Field();

    QString key() const;
    QString label() const;
    //! The value as text, date-time or number.
    QVariant value() const;
    //! The value formatted for the default locale.
    QString valueDisplayString() const;
    QString currencyCode() const;
    //! The message shown when the value changes, with "%@" replaced by the value.
    QString changeMessage() const;
    Qt::Alignment textAlignment() const;
    int row() const;
    bool isRichText() const;

private:
    friend class FieldPrivate;
    std::shared_ptr<FieldPrivate> d;
};

}
