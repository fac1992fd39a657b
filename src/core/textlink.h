// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QMetaType>
#include <QString>
#include <QUrl>

namespace Ticova {

//! A part of a text that leads somewhere: a web or e-mail address, a phone number, a street address,
//! the date of an event.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT TextLink
{
    Q_GADGET
    Q_PROPERTY(Type type READ type CONSTANT)
    Q_PROPERTY(int start READ start CONSTANT)
    Q_PROPERTY(int length READ length CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    //! The kinds of data a pass asks to be found (its field's "dataDetectorTypes").
    enum Type {
        PhoneNumber = 0x1,
        Link = 0x2,
        Address = 0x4,
        CalendarEvent = 0x8,
    };
    Q_ENUM(Type)
    Q_DECLARE_FLAGS(Types, Type)
    Q_FLAG(Types)

    TextLink() = default;
    TextLink(Type type, int start, const QString &text, const QUrl &url);

    Type type() const;
    //! Where the link starts in the text it was found in, in UTF-16 code units.
    int start() const;
    int length() const;
    QString text() const;
    //! Where the link leads: https:, mailto:, tel:, geo:, or a data: URL holding a calendar entry.
    QUrl url() const;

private:
    Type m_type = Link;
    int m_start = 0;
    QString m_text;
    QUrl m_url;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TextLink::Types)

}
