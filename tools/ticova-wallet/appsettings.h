// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSettings>

class ReminderPlanner;

//! The person's choices: how long before a window each style is reminded of, and whether the wallet
//! starts in the background with the session.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool autostart READ autostart WRITE setAutostart NOTIFY autostartChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    explicit AppSettings(ReminderPlanner *planner, QObject *parent = nullptr);

    //! Minutes before a window of a pass of \a type (a Pass::Type) that the reminder comes.
    Q_INVOKABLE int leadMinutes(int type) const;
    Q_INVOKABLE void setLeadMinutes(int type, int minutes);

    bool autostart() const;
    //! Writes or removes the person's autostart entry.
    void setAutostart(bool on);
    //! The person's autostart entry, which overrides the one installed switched off.
    static QString autostartFileName();
    QString errorString() const { return m_errorString; }

Q_SIGNALS:
    void autostartChanged();
    void errorStringChanged();

private:
    void setErrorString(const QString &text);

    ReminderPlanner *m_planner;
    QSettings m_settings;
    QString m_errorString;
};
