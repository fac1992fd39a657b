// SPDX-License-Identifier: MIT
#include "placewatch.h"

#include "clock.h"
#include "noticememory.h"
#include "notifier.h"

#include <Ticova/relevance.h>
#include <Ticova/wallet.h>

#include <QCoreApplication>
#include <QGeoPositionInfoSource>

using namespace Qt::Literals::StringLiterals;

// Turns position fixes into notices about passes that matter nearby. A fix reaches check(), which
// takes the wallet's entries, drops those without places or no longer in use, loads the pass and
// lets Relevance judge position and time. The notice memory holds what was already told. Updates
// start in the constructor, so the wallet, clock, memory and notifier must be usable from then on
// and outlive this object.
PlaceWatch::PlaceWatch(Ticova::Wallet *wallet, const Clock *clock, NoticeMemory *memory, Notifier *notifier,
                       QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
    , m_clock(clock)
    , m_memory(memory)
    , m_notifier(notifier)
    , m_source(QGeoPositionInfoSource::createDefaultSource(this))
{
    if (!m_source)
        return;
    // A few minutes between fixes is enough to notice arriving at a station or a shop.
    m_source->setUpdateInterval(5 * 60 * 1000);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) { check(info.coordinate()); });
    // No permission or no fix: places stay out, as without a source.
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, m_source, &QGeoPositionInfoSource::stopUpdates);
    m_source->startUpdates();
}

void PlaceWatch::check(const QGeoCoordinate &position)
{
    const QDateTime now = m_clock->now();
    const QList<Ticova::Wallet::Entry> entries = m_wallet->entries(now);
    for (const Ticova::Wallet::Entry &entry : entries) {
        // Cheap tests on the entry come first, so that loading a pass is left for the few that may
        // matter.
        if (entry.places.isEmpty() || entry.archived || entry.state == Ticova::Wallet::Expired
            || entry.state == Ticova::Wallet::Voided)
            continue;
        // The local date in the key is what limits notices to one a day: fixes at 10:00 and 18:00
        // share a key, fixes at 23:58 and 00:03 do not.
        const QString key = entry.id() + u"@place@"_s + now.toLocalTime().date().toString(Qt::ISODate);
        if (m_memory->contains(key))
            continue;
        const std::unique_ptr<Ticova::Pass> pass = m_wallet->loadPass(entry.passTypeIdentifier, entry.serialNumber);
        // A pass that could not be loaded is skipped before it is used; nothing is remembered, so
        // a later fix tries it again.
        if (!pass || !Ticova::Relevance::of(pass.get()).isRelevantNear(position, now))
            continue;
        m_memory->remember(key, now);
        const QString title = entry.description.isEmpty() ? entry.organizationName : entry.description;
        m_notifier->notify(entry.id(), title, QCoreApplication::translate("PlaceWatch", "You are near a place of this pass."));
    }
}
