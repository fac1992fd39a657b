// SPDX-License-Identifier: MIT
#include "calendarlinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

/*!
    \class CalendarLinks
    \brief QML singleton \c CalendarLinks of the module \c org.lumbra.pkpass.ui: opens calendar
    entries found in fields.

    Ticova::FieldFormatter turns the date of an event in a field into a link to a `data:` URL of
    the type `text/calendar` that holds the entry itself. Desktops open no `data:` URLs, but their
    calendars open `.ics` files, so the card's back hands such a link here instead of to
    \c Qt.openUrlExternally:

    \code
    onLinkActivated: link => CalendarLinks.isCalendarEvent(link) ? CalendarLinks.open(link) : Qt.openUrlExternally(link)
    \endcode

    open() writes the entry to a new file in the temporary folder and opens that with
    QDesktopServices::openUrl(). The file is left there: the calendar reads it after this call
    returns, perhaps after the program has ended, and the system clears its temporary folder.
*/

namespace {

const QString calendarPrefix = u"data:text/calendar;charset=utf-8,"_s;

}

CalendarLinks::CalendarLinks(QObject *parent)
    : QObject(parent)
{
}

/*!
    Returns \c true when \a link is a `data:` URL holding a calendar entry.
*/
bool CalendarLinks::isCalendarEvent(const QString &link) const
{
    return link.startsWith(calendarPrefix, Qt::CaseInsensitive);
}

/*!
    Writes the calendar entry of \a link to a new `.ics` file in the temporary folder and returns
    its path; an empty string when \a link holds no entry or the file cannot be written.
*/
QString CalendarLinks::writeFile(const QString &link) const
{
    if (!isCalendarEvent(link))
        return {};
    const QByteArray calendar = QByteArray::fromPercentEncoding(link.mid(calendarPrefix.size()).toLatin1());
    QTemporaryFile file(QDir::tempPath() + u"/ticova-event-XXXXXX.ics"_s);
    file.setAutoRemove(false);
    if (!file.open() || file.write(calendar) != calendar.size() || !file.flush()) {
        qWarning("Cannot write the calendar entry to %ls: %ls", qUtf16Printable(file.fileName()),
                 qUtf16Printable(file.errorString()));
        file.remove();
        return {};
    }
    return file.fileName();
}

/*!
    Opens the calendar entry of \a link with the desktop's calendar, through a file writeFile()
    makes. Returns \c false when \a link holds no entry, the file cannot be written or the desktop
    cannot open it.
*/
bool CalendarLinks::open(const QString &link) const
{
    const QString path = writeFile(link);
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
