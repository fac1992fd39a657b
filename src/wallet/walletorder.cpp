// SPDX-License-Identifier: MIT
// The order in which a wallet shows its passes, worked out from the index alone.
#include <Ticova/relevance_p.h>
#include "wallet.h"
#include "walletorder_p.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace Ticova {

namespace {

// As Relevance::isRelevantAt(), both ends included; a window without an end is a moment.
bool isRelevantAt(const Wallet::Window &window, const QDateTime &now)
{
    const QDateTime end = window.end.isValid() ? window.end : window.start;
    return window.start <= now && now <= end;
}

// As Relevance::isRelevantNear() counts a pass by its places: within the radius of one of them,
// and, for a pass with dates, from a day before one of its windows until that window's end.
bool isRelevantByPlace(const Wallet::Entry &entry, const QDateTime &now, const QGeoCoordinate &position)
{
    if (!position.isValid())
        return false;
    const bool near = std::any_of(entry.places.cbegin(), entry.places.cend(), [&](const QGeoCoordinate &place) {
        return place.isValid() && position.distanceTo(place) <= entry.maximumDistance;
    });
    if (!near)
        return false;
    const auto inLead = [&now](const Wallet::Window &w) {
        const QDateTime end = w.end.isValid() ? w.end : w.start;
        return w.start - RelevanceSpans::placeLead <= now && now <= end;
    };
    return entry.windows.isEmpty() || std::any_of(entry.windows.cbegin(), entry.windows.cend(), inLead);
}

// Pinned passes come first unless they are put away; then by state.
int rankOf(const Wallet::Entry &entry)
{
    const bool pinned = entry.pinned && entry.state < Wallet::Expired;
    return (pinned ? 0 : 100) + int(entry.state);
}

// An invalid date comes before every valid one, as QDateTime orders them.
qint64 ascending(const QDateTime &date)
{
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

qint64 descending(const QDateTime &date)
{
    return date.isValid() ? -date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
}

/*
    Where an entry stands: compared member by member, worked out once per entry, so that sorting
    tens of thousands of entries neither converts dates nor builds ids at every comparison, nor
    moves whole entries about. Within a state: the soonest date first while a date lies ahead, the
    latest first once all lie behind, the newest addition first where there is no date to go by.
*/
struct Place
{
    int rank = 0;
    qint64 date = 0;
    qint64 added = 0;
    QString id;
    qsizetype index = 0;

    Place(const Wallet::Entry &entry, qsizetype at)
        : rank(rankOf(entry))
        , added(descending(entry.addedDate))
        , id(entry.id())
        , index(at)
    {
        switch (entry.state) {
        case Wallet::Relevant:
        case Wallet::Upcoming:
            date = ascending(entry.nextRelevantDate);
            break;
        case Wallet::Past:
            date = descending(entry.nextRelevantDate);
            break;
        case Wallet::Expired:
            date = descending(entry.expirationDate);
            break;
        default:
            break;
        }
    }

    bool operator<(const Place &other) const
    {
        return std::tie(rank, date, added, id) < std::tie(other.rank, other.date, other.added, other.id);
    }
};

// Passes of one pass type that share a groupingIdentifier, put away or not alike.
QString groupKey(const Wallet::Entry &entry)
{
    if (entry.groupingIdentifier.isEmpty())
        return QString();
    return (entry.archived ? QLatin1Char('a') : QLatin1Char('-')) + entry.passTypeIdentifier + QLatin1Char('\n')
        + entry.groupingIdentifier;
}

}

// Sets the entry's state and the date that orders it within that state.
void evaluate(Wallet::Entry &entry, const QDateTime &now, const QGeoCoordinate &position)
{
    entry.nextRelevantDate = QDateTime();
    entry.nextDate = QDateTime();
    const Wallet::Window *current = nullptr;
    const Wallet::Window *next = nullptr;
    for (const Wallet::Window &window : std::as_const(entry.windows)) {
        if (!current && isRelevantAt(window, now))
            current = &window;
        if (!next && window.start > now)
            next = &window;
    }
    const Wallet::Window *last = entry.windows.isEmpty() ? nullptr : &entry.windows.constLast();
    const Wallet::Window *shown = current ? current : next ? next : last;
    if (shown) {
        entry.nextRelevantDate = shown->start;
        entry.nextDate = shown->date.isValid() ? shown->date : shown->start;
    }

    if (entry.archived)
        entry.state = Wallet::Archived;
    else if (entry.voided)
        entry.state = Wallet::Voided;
    else if (entry.expirationDate.isValid() && entry.expirationDate <= now)
        entry.state = Wallet::Expired;
    else if (current || isRelevantByPlace(entry, now, position))
        entry.state = Wallet::Relevant;
    else if (next)
        entry.state = Wallet::Upcoming;
    else if (entry.windows.isEmpty())
        entry.state = Wallet::Undated;
    else
        entry.state = Wallet::Past;
}

// Documented in wallet.cpp, with the rest of Wallet.
void Wallet::arrange(QList<Entry> &entries, const QDateTime &now, const QGeoCoordinate &position)
{
    std::vector<Place> places;
    places.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        evaluate(entries[i], now, position);
        places.emplace_back(entries.at(i), i);
    }
    std::sort(places.begin(), places.end());
    std::vector<qsizetype> from;
    from.reserve(places.size());
    for (const Place &place : places)
        from.push_back(place.index);
    places = {};
    // Each entry moves to its place along the cycles of the order, so that a list of tens of
    // thousands of entries is never held twice.
    for (qsizetype start = 0; start < entries.size(); ++start) {
        if (from[start] == start || from[start] < 0)
            continue;
        Entry held = std::move(entries[start]);
        for (qsizetype to = start;;) {
            const qsizetype source = std::exchange(from[to], -1);
            if (source == start) {
                entries[to] = std::move(held);
                break;
            }
            entries[to] = std::move(entries[source]);
            to = source;
        }
    }

    bringGroupsTogether(entries, groupKey);
}

}
