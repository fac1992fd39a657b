// SPDX-License-Identifier: MIT
#include "appsettings.h"

#include "reminderplanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the reminder lead times and the autostart choice. While the program runs the lead times
// live in the planner: the constructor loads saved values into it, and each change goes to the
// planner first and then to the settings. Autostart has no setting of its own, as the entry file
// itself is the state and is read afresh on each query. Type 2 is saved as "reminders/lead-2", so
// renumbering the types would give saved values to other styles.
QString leadKey(int type)
{
    return u"reminders/lead-"_s + QString::number(type);
}

}

AppSettings::AppSettings(ReminderPlanner *planner, QObject *parent)
    : QObject(parent)
    , m_planner(planner)
    , m_settings(u"ticova"_s, u"ticova-wallet"_s)
{
    // Relies on the type values being consecutive from BoardingPass to StoreCard. A type with
    // nothing saved keeps what the planner already has.
    for (int type = Ticova::Pass::BoardingPass; type <= Ticova::Pass::StoreCard; ++type) {
        if (m_settings.contains(leadKey(type)))
            m_planner->setLeadMinutes(Ticova::Pass::Type(type), m_settings.value(leadKey(type)).toInt());
    }
}

int AppSettings::leadMinutes(int type) const
{
    return m_planner->leadMinutes(Ticova::Pass::Type(type));
}

void AppSettings::setLeadMinutes(int type, int minutes)
{
    m_planner->setLeadMinutes(Ticova::Pass::Type(type), minutes);
    // Saves the planner's value rather than the argument, so that the two agree even if the
    // planner adjusts it.
    m_settings.setValue(leadKey(type), m_planner->leadMinutes(Ticova::Pass::Type(type)));
}

QString AppSettings::autostartFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/autostart/org.lumbra.ticova.Wallet.desktop"_s;
}

bool AppSettings::autostart() const
{
    QFile file(autostartFileName());
    // A missing or unreadable file counts as off, as does an entry with a line that starts with
    // Hidden=true.
    return file.open(QIODevice::ReadOnly) && !file.readAll().contains("\nHidden=true");
}

void AppSettings::setAutostart(bool on)
{
    // An entry that already counts as on is left untouched, with any edits the person made to it.
    if (on == autostart())
        return;
    const QString fileName = autostartFileName();
    if (!on) {
        if (!QFile::remove(fileName))
            setErrorString(QCoreApplication::translate("AppSettings", "Cannot remove %1").arg(fileName));
        // Sent after a failed removal too, so that a bound switch reads the real state again.
        Q_EMIT autostartChanged();
        return;
    }
    // QSaveFile creates no folders, so this one must exist before the entry is opened.
    QDir().mkpath(QFileInfo(fileName).path());
    QSaveFile file(fileName);
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Ticova Wallet\n"
                             "Comment=Reminds of passes and keeps them up to date\n"
                             "Exec=ticova-wallet --background\nIcon=org.lumbra.ticova\nTerminal=false\n"
                             "NoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) < 0 || !file.commit())
        setErrorString(QCoreApplication::translate("AppSettings", "Cannot write %1: %2").arg(fileName, file.errorString()));
    else
        setErrorString({});
    Q_EMIT autostartChanged();
}

void AppSettings::setErrorString(const QString &text)
{
    if (text == m_errorString)
        return;
    m_errorString = text;
    Q_EMIT errorStringChanged();
}
