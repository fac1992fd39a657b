// SPDX-License-Identifier: MIT
#pragma once

#include <QGeoPositionInfo>
#include <QObject>

class Clock;
class NoticeMemory;
class Notifier;
class QGeoPositionInfoSource;

namespace Ticova {
class Wallet;
}

//! Tells of passes that matter where the person is, once a day per pass, when the machine has a
//! position source; without one it stays silent.
class PlaceWatch : public QObject
{
    Q_OBJECT

public:
    PlaceWatch(Ticova::Wallet *wallet, const Clock *clock, NoticeMemory *memory, Notifier *notifier,
               QObject *parent = nullptr);

    //! Whether a position source was found.
    bool isActive() const { return m_source != nullptr; }
    //! Looks for the passes that matter at \a position.
    void check(const QGeoCoordinate &position);

private:
    Ticova::Wallet *m_wallet;
    const Clock *m_clock;
    NoticeMemory *m_memory;
    Notifier *m_notifier;
    QGeoPositionInfoSource *m_source = nullptr;
};
