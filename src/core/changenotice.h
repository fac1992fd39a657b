// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Ticova {

class ChangeNoticePrivate;
class Pass;

//! One change between two versions of a pass, worded for the user.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT ChangeNotice
{
    Q_GADGET
    Q_PROPERTY(Ticova::ChangeNotice::Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString oldValue READ oldValue CONSTANT)
    Q_PROPERTY(QString newValue READ newValue CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool isIssuerMessage READ isIssuerMessage CONSTANT)

public:
    enum Kind {
        FieldChanged,
        FieldAdded,
        FieldRemoved,
        VoidedChanged,
        ExpirationDateChanged,
        RelevantDatesChanged,
        BarcodeMessageChanged,
        LocationsChanged,
    };
    Q_ENUM(Kind)

    ChangeNotice();
    ChangeNotice(const ChangeNotice &other);
    ChangeNotice(ChangeNotice &&other) noexcept;
    ChangeNotice &operator=(const ChangeNotice &other);
    ChangeNotice &operator=(ChangeNotice &&other) noexcept;
    ~ChangeNotice();

    //! The changes from \a before to \a after, two versions of one pass; empty for two passes.
    static QList<ChangeNotice> between(const Pass &before, const Pass &after);

    Kind kind() const;
    //! The field's key; empty for a change of the pass itself.
    QString key() const;
    //! The field's label, translated.
    QString label() const;
    //! The value before, as displayed; empty when there was none.
    QString oldValue() const;
    //! The value after, as displayed; empty when there is none.
    QString newValue() const;
    //! The line to show the user.
    QString message() const;
    //! Whether message() is the issuer's own change message.
    bool isIssuerMessage() const;

private:
    friend class ChangeNoticePrivate;
    explicit ChangeNotice(std::shared_ptr<const ChangeNoticePrivate> &&dd);
    std::shared_ptr<const ChangeNoticePrivate> d;
};

}
