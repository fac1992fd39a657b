// SPDX-License-Identifier: MIT
#include "textlink.h"

namespace Ticova {

/*!
    \class Ticova::TextLink
    \brief A part of a text that leads somewhere: a web or e-mail address, a phone number, a street
    address, the date of an event.

    FieldFormatter::links() finds them in a field's text, as far as the field's
    `"dataDetectorTypes"` allows. start() and length() place the link in that text; url() is
    where it leads, ready for QDesktopServices::openUrl() or `Qt.openUrlExternally`: `https:`
    (or the `http:` written in the text) for web addresses, `mailto:` for e-mail addresses,
    `tel:` with the digits and a leading plus for phone numbers, `geo:0,0?q=` with the written
    address for street addresses, and for the date of an event a `data:text/calendar` URL.

    That URL holds the event itself, an iCalendar (RFC 5545) calendar with one `VEVENT`: its
    `DTSTART` and `DTEND` in UTC (or as whole days, for a date without a time) and a `SUMMARY`
    naming it. An event has no address of its own to lead to, and a link that carries the entry
    works without a network, a file or a calendar service and goes wherever the link is copied.
    Calendar programs read such entries from `.ics` files rather than from `data:` URLs, so a
    program opening the link writes it to one first: the card module's back does that.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `type` | Ticova::TextLink::Type | type() |
    | `start` | int | start() |
    | `length` | int | length() |
    | `text` | QString | text() |
    | `url` | QUrl | url() |

    In QML the type is called `textLink`.
*/

/*!
    \enum TextLink::Type
    \brief The kinds of data a field may ask to be found, after its `"dataDetectorTypes"`.
*/
/*! \var TextLink::PhoneNumber
    `"PKDataDetectorTypePhoneNumber"`: phone numbers, as tel links. */
/*! \var TextLink::Link
    `"PKDataDetectorTypeLink"`: web addresses, and e-mail addresses as mailto links. */
/*! \var TextLink::Address
    `"PKDataDetectorTypeAddress"`: street addresses, as geo links. */
/*! \var TextLink::CalendarEvent
    `"PKDataDetectorTypeCalendarEvent"`: dates of events, with their times, as calendar entries. */

/*!
    \fn Ticova::TextLink::TextLink()
    Creates an empty link.
*/

/*!
    Creates a link of kind \a type over \a text, found at \a start, that leads to \a url.
*/
TextLink::TextLink(Type type, int start, const QString &text, const QUrl &url)
    : m_type(type)
    , m_start(start)
    , m_text(text)
    , m_url(url)
{
}

/*!
    Returns the kind of the link.
*/
TextLink::Type TextLink::type() const
{
    return m_type;
}

/*!
    Returns where the link starts in the text it was found in, in UTF-16 code units.
*/
int TextLink::start() const
{
    return m_start;
}

/*!
    Returns the length of the link's text, in UTF-16 code units.
*/
int TextLink::length() const
{
    return int(m_text.size());
}

/*!
    Returns the link's text as written.
*/
QString TextLink::text() const
{
    return m_text;
}

/*!
    Returns where the link leads.
*/
QUrl TextLink::url() const
{
    return m_url;
}

}
