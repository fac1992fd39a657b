// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

//! Opens the calendar entries that field links hold, through a file a desktop's calendar can read.
class CalendarLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CalendarLinks(QObject *parent = nullptr);

    //! Whether \a link holds a calendar entry (a data:text/calendar URL).
    Q_INVOKABLE bool isCalendarEvent(const QString &link) const;
    //! Writes the entry of \a link to a new .ics file in the temporary folder; its path, or empty
    //! when \a link holds no entry or the file cannot be written.
    Q_INVOKABLE QString writeFile(const QString &link) const;
    //! Hands the file writeFile() made to the desktop; false when that fails.
    Q_INVOKABLE bool open(const QString &link) const;
};
