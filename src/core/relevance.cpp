// SPDX-License-Identifier: MIT
#include "relevance.h"
#include "pass.h"
#include "relevance_p.h"
#include "semantictags.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova::RelevanceSpans;

namespace Ticova {

class RelevancePrivate
{
public:
    QList<RelevanceWindow> windows;
    QDateTime expirationDate;
    QDateTime date;
    QList<Location> locations;
    QList<Beacon> beacons;
    double maximumDistance = 0;
    bool voided = false;
    bool fromSemantics = false;
};

namespace {

// The radii of the relevant area the platform documents per style: a large one for boarding passes
// and event tickets, whose places are airports, stations and venues, a small one for the others.
constexpr double largeArea = 1000;
constexpr double smallArea = 100;

QDateTime dateOf(const QJsonObject &entry, QLatin1String key)
{
    return QDateTime::fromString(entry.value(key).toString(), Qt::ISODate);
}

RelevanceWindow aroundDate(const QDateTime &date)
{
    return RelevanceWindow(date - singleDateMargin, date + singleDateMargin, date);
}

// An entry is a start/end pair, or one date under "date" or (as some generators write it)
// "relevantDate". Returns an invalid window for an entry that is none of these.
RelevanceWindow windowOf(const QJsonValue &value)
{
    const QJsonObject entry = value.toObject();
    const QDateTime start = dateOf(entry, "startDate"_L1);
    const QDateTime end = dateOf(entry, "endDate"_L1);
    if (start.isValid() && end.isValid())
        return end >= start ? RelevanceWindow(start, end) : RelevanceWindow();
    if (entry.contains("startDate"_L1) || entry.contains("endDate"_L1))
        return {};
    for (const QLatin1String key : {"date"_L1, "relevantDate"_L1}) {
        const QDateTime date = dateOf(entry, key);
        if (date.isValid())
            return aroundDate(date);
    }
    return {};
}

QList<RelevanceWindow> windowsOf(const Pass *pass)
{
    QList<RelevanceWindow> windows;
    const QJsonArray entries = pass->rawValue("relevantDates"_L1).toArray();
    for (const QJsonValue &entry : entries) {
        const RelevanceWindow window = windowOf(entry);
        if (window.start().isValid())
            windows.append(window);
    }
    if (windows.isEmpty() && pass->relevantDate().isValid())
        windows.append(aroundDate(pass->relevantDate()));
    return windows;
}

QDateTime firstValid(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() ? a : b;
}

// The departure of a journey: as now expected, else as planned.
QDateTime departureOf(const SemanticTags &tags)
{
    return firstValid(tags.currentDepartureDate(), tags.originalDepartureDate());
}

/*
    For a pass that writes no relevant date: a journey from two hours before boarding (before
    departure when it names no boarding time) until departure (two hours after boarding when it
    names no departure); an event from two hours before its start until its end (two hours after
    its start when it names no end, or an end before the start).
*/
QList<RelevanceWindow> semanticWindowsOf(const SemanticTags &tags)
{
    QList<RelevanceWindow> windows;
    const QDateTime boarding = firstValid(tags.currentBoardingDate(), tags.originalBoardingDate());
    const QDateTime departure = departureOf(tags);
    if (boarding.isValid() || departure.isValid()) {
        const QDateTime from = firstValid(boarding, departure) - singleDateMargin;
        const QDateTime until = departure.isValid() && departure >= from ? departure : boarding + singleDateMargin;
        windows.append(RelevanceWindow(from, until, firstValid(departure, boarding)));
    }
    const QDateTime start = tags.eventStartDate();
    if (start.isValid()) {
        const QDateTime end = tags.eventEndDate();
        windows.append(RelevanceWindow(start - singleDateMargin,
                                       end.isValid() && end >= start ? end : start + singleDateMargin, start));
    }
    return windows;
}

// Sorted by start; windows that overlap or touch become one, so that "next relevant" means
// the next time the pass becomes relevant rather than a moment inside a stretch already running.
QList<RelevanceWindow> joined(QList<RelevanceWindow> windows)
{
    std::sort(windows.begin(), windows.end(),
              [](const RelevanceWindow &a, const RelevanceWindow &b) { return a.start() < b.start(); });
    QList<RelevanceWindow> result;
    for (const RelevanceWindow &window : std::as_const(windows)) {
        if (!result.isEmpty() && window.start() <= result.last().end()) {
            const RelevanceWindow &last = result.last();
            if (window.end() > last.end())
                result.last() = RelevanceWindow(last.start(), window.end(), firstValid(last.date(), window.date()));
        } else {
            result.append(window);
        }
    }
    return result;
}

}

/*!
    \class Ticova::RelevanceWindow
    \brief A stretch of time, both ends included, in which a pass is relevant.

    Relevance::windows() lists them. The dates keep the offsets written in the pass.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `start` | QDateTime | start() |
    | `end` | QDateTime | end() |
    | `date` | QDateTime | date() |
*/

/*!
    \fn Ticova::RelevanceWindow::RelevanceWindow()
    Creates an empty window whose start and end are invalid.
*/

/*!
    Creates the window from \a start to \a end around \a date, the moment the issuer wrote for it
    (invalid when the issuer gave the window by its ends alone).
*/
RelevanceWindow::RelevanceWindow(const QDateTime &start, const QDateTime &end, const QDateTime &date)
    : m_start(start)
    , m_end(end)
    , m_date(date)
{
}

/*!
    Returns the start of the window.
*/
QDateTime RelevanceWindow::start() const
{
    return m_start;
}

/*!
    Returns the end of the window.
*/
QDateTime RelevanceWindow::end() const
{
    return m_end;
}

/*!
    Returns the moment the issuer wrote for this window, which a list shows beside it: the date of
    a single-date entry (the window spans two hours either side of it), or the event start or
    departure among the pass's semantic tags, for a window made from them or given by its start
    and end around it. Invalid for a window given by its start and end alone, with no such date
    inside. A window joined from several keeps the first date among them.
*/
QDateTime RelevanceWindow::date() const
{
    return m_date;
}

/*!
    Returns \c true when \a t lies between start() and end(), both included; \c false for an
    invalid \a t or an empty window.
*/
bool RelevanceWindow::contains(const QDateTime &t) const
{
    return t.isValid() && m_start.isValid() && m_start <= t && t <= m_end;
}

/*!
    \class Ticova::Relevance
    \brief When a pass matters: its relevance windows, its expiration and whether it is voided.

    Relevance::of() reads them from a pass once; the value holds its own copy and stays valid after
    the pass is gone.

    The windows come from the entries of `"relevantDates"`:

    - an entry with `"startDate"` and `"endDate"` is the window between them;
    - an entry with a single `"date"` (or `"relevantDate"`, which some generators write instead)
      stands for the window from two hours before that date to two hours after it;
    - an entry whose end lies before its start, that has only one of `"startDate"` and `"endDate"`,
      holds no readable date, or is no object at all, is skipped.

    When `"relevantDates"` gives no window, the top-level `"relevantDate"` stands for one, as a
    single date does. Dates are ISO 8601 texts; they keep the offset the pass gives, and a date
    without an offset is local time. Windows that overlap or touch are joined into one.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `windows` | QList<Ticova::RelevanceWindow> | windows() |
    | `isVoided` | bool | isVoided() |
    | `expirationDate` | QDateTime | expirationDate() |
    | `date` | QDateTime | date() |
    | `isFromSemantics` | bool | isFromSemantics() |
    | `locations` | QList<Ticova::Location> | locations() |
    | `beacons` | QList<Ticova::Beacon> | beacons() |
    | `maximumDistance` | double | maximumDistance() |

    When a pass gives no relevant dates, its windows come from its semantic tags: a journey's from
    two hours before boarding until departure, an event's from two hours before its start until
    its end. Each window keeps the issuer's own date (RelevanceWindow::date()), and date() is the
    pass's. Where the pass matters is answered by nearestLocation(), distanceTo(), isNear(),
    isRelevantNear() and matchingBeacon(), measured with QGeoCoordinate.

    isRelevantAt(), nextRelevantAfter(), isExpiredAt() and the place queries are invokable. In QML the types are
    called `relevance` and `relevanceWindow`; PassInfo.relevance(pass) gives the value.
*/

/*!
    Creates an empty relevance: no windows, not voided, no expiration date.
*/
Relevance::Relevance()
    : d(std::make_shared<RelevancePrivate>())
{
}

/*!
    Destroys the value.
*/
Relevance::~Relevance() = default;
/*!
    Creates a copy of \a other that shares its data.
*/
Relevance::Relevance(const Relevance &other) = default;
/*!
    Moves \a other into a new value; \a other reads as empty until it is assigned to.
*/
Relevance::Relevance(Relevance &&other) noexcept = default;
/*!
    Makes this value a copy of \a other and returns it.
*/
Relevance &Relevance::operator=(const Relevance &other) = default;
/*!
    Moves \a other into this value and returns it; \a other reads as empty.
*/
Relevance &Relevance::operator=(Relevance &&other) noexcept = default;

/*!
    Returns the relevance of \a pass, read from its `"relevantDates"`, `"relevantDate"`, semantic
    tags, `"expirationDate"`, `"voided"`, `"locations"`, `"maxDistance"` and `"beacons"`; an empty
    value for a null \a pass.
*/
Relevance Relevance::of(const Pass *pass)
{
    Relevance result;
    if (!pass)
        return result;
    auto data = std::make_shared<RelevancePrivate>();
    const SemanticTags tags = SemanticTags::of(pass);
    QList<RelevanceWindow> windows = windowsOf(pass);
    const QDateTime semanticDate = firstValid(tags.eventStartDate(), departureOf(tags));
    if (windows.isEmpty()) {
        windows = semanticWindowsOf(tags);
        data->fromSemantics = !windows.isEmpty();
    } else if (semanticDate.isValid()) {
        // A span the issuer gave by its ends is dated by the event's start or the departure in it.
        for (RelevanceWindow &window : windows) {
            if (!window.date().isValid() && window.contains(semanticDate))
                window = RelevanceWindow(window.start(), window.end(), semanticDate);
        }
    }
    data->windows = joined(windows);
    data->expirationDate = pass->expirationDate();
    data->voided = pass->isVoided();
    data->date = firstValid(pass->relevantDate(), semanticDate);
    if (!data->date.isValid() && !data->windows.isEmpty())
        data->date = firstValid(data->windows.constFirst().date(), data->windows.constFirst().start());

    const QList<Location> locations = pass->locations();
    for (const Location &location : locations) {
        if (QGeoCoordinate(location.latitude(), location.longitude()).isValid())
            data->locations.append(location);
    }
    data->beacons = PassDetails::of(pass).beacons();
    data->maximumDistance = defaultMaximumDistance(pass->type());
    const double maxDistance = pass->rawValue("maxDistance"_L1).toDouble(-1);
    if (pass->hasMaximumDistance() && maxDistance > 0)
        data->maximumDistance = std::min(data->maximumDistance, maxDistance);
    result.d = std::move(data);
    return result;
}

/*!
    Returns the relevance windows, sorted by start; windows that overlap or touch are joined.
*/
QList<RelevanceWindow> Relevance::windows() const
{
    return d ? d->windows : QList<RelevanceWindow>();
}

/*!
    Returns \c true when \a t lies in one of the windows, both ends included. Expiry does not
    count here; ask isExpiredAt() for that.
*/
bool Relevance::isRelevantAt(const QDateTime &t) const
{
    const QList<RelevanceWindow> all = windows();
    return std::any_of(all.cbegin(), all.cend(), [&t](const RelevanceWindow &w) { return w.contains(t); });
}

/*!
    Returns the start of the first window that starts after \a t, or an invalid QDateTime when
    no window does (or \a t is invalid). Inside a window this is the start of the next one, not \a t.
*/
QDateTime Relevance::nextRelevantAfter(const QDateTime &t) const
{
    if (!t.isValid())
        return {};
    for (const RelevanceWindow &window : windows()) {
        if (window.start() > t)
            return window.start();
    }
    return {};
}

/*!
    Returns \c true when the pass is voided, or when its expiration date is at or before \a t.
*/
bool Relevance::isExpiredAt(const QDateTime &t) const
{
    if (isVoided())
        return true;
    const QDateTime expiry = expirationDate();
    return expiry.isValid() && t.isValid() && expiry <= t;
}

/*!
    Returns \c true when the pass has been voided (see Pass::isVoided()).
*/
bool Relevance::isVoided() const
{
    return d && d->voided;
}

/*!
    Returns the date after which the pass is no longer valid (see Pass::expirationDate()), or an
    invalid QDateTime.
*/
QDateTime Relevance::expirationDate() const
{
    return d ? d->expirationDate : QDateTime();
}

/*!
    Returns the issuer's own date of the pass, the one a list shows: its `"relevantDate"`; else
    the start of its event (`"eventStartDate"` among its semantic tags); else its departure
    (`"currentDepartureDate"`, else `"originalDepartureDate"`); else the date() of its first
    window, or that window's start when the window has no date of its own. Invalid for a pass
    without any of them.

    Where the windows show when to bring the pass out, this is the time printed on it: a cinema
    ticket's 19:30, not the 17:30 its window starts at.
*/
QDateTime Relevance::date() const
{
    return d ? d->date : QDateTime();
}

/*!
    Returns \c true when the pass gives no relevant date and its windows were made from its
    semantic tags: from boarding and departure, or from the event's start and end.
*/
bool Relevance::isFromSemantics() const
{
    return d && d->fromSemantics;
}

/*!
    Returns the pass's locations that have a valid latitude and longitude, in the pass's order.
*/
QList<Location> Relevance::locations() const
{
    return d ? d->locations : QList<Location>();
}

/*!
    Returns the pass's beacons (see PassDetails::beacons()).
*/
QList<Beacon> Relevance::beacons() const
{
    return d ? d->beacons : QList<Beacon>();
}

/*!
    Returns the radius, in metres, of the area around a location within which the platform shows
    a pass of \a type that sets no smaller one: a large area (1000 m) for boarding passes and
    event tickets, whose places are airports, stations and venues, and a small one (100 m) for
    coupons, store cards and generic passes.
*/
double Relevance::defaultMaximumDistance(Pass::Type type)
{
    return type == Pass::BoardingPass || type == Pass::EventTicket ? largeArea : smallArea;
}

/*!
    Returns the radius, in metres, around each location within which the pass is relevant: the
    default of its style (defaultMaximumDistance()), or the pass's `"maxDistance"` when that is
    smaller. A `"maxDistance"` can only shrink the area: a larger one, zero, a negative one or
    one that is not a number is ignored. 0 for an empty value.

    Pass::maximumDistance() answers 500 for a pass without `"maxDistance"`; Pass::hasMaximumDistance()
    tells that apart from an explicit 500.
*/
double Relevance::maximumDistance() const
{
    return d ? d->maximumDistance : 0;
}

/*!
    Returns the location nearest to \a position, measured along the earth's surface by
    QGeoCoordinate::distanceTo(); an empty Location when \a position is invalid or the pass has no
    location with coordinates. Its relevantText() is what to show there.
*/
Location Relevance::nearestLocation(const QGeoCoordinate &position) const
{
    Location nearest;
    double best = qInf();
    if (!position.isValid())
        return nearest;
    for (const Location &location : locations()) {
        const double distance = position.distanceTo(QGeoCoordinate(location.latitude(), location.longitude()));
        if (distance < best) {
            best = distance;
            nearest = location;
        }
    }
    return nearest;
}

/*!
    Returns the distance in metres from \a position to the nearest location; NaN when \a position
    is invalid or the pass has no location with coordinates.
*/
double Relevance::distanceTo(const QGeoCoordinate &position) const
{
    const Location nearest = nearestLocation(position);
    const QGeoCoordinate place(nearest.latitude(), nearest.longitude());
    return place.isValid() ? position.distanceTo(place) : qQNaN();
}

/*!
    Returns \c true when \a position lies within maximumDistance() of one of the locations, the
    edge included.
*/
bool Relevance::isNear(const QGeoCoordinate &position) const
{
    const double distance = distanceTo(position);
    return !qIsNaN(distance) && distance <= maximumDistance();
}

/*!
    Returns \c true when the pass matters at \a position at the moment \a t: it is not voided nor
    expired at \a t, and either \a t lies in one of its windows (isRelevantAt()), or \a position
    is near one of its locations (isNear()). A pass with dates counts by place only from a day
    before one of its windows until that window's end, so that a ticket is not brought out at the
    venue weeks before its concert, nor after it; a pass without dates, such as a store card,
    counts by place at any time. An invalid \a position leaves the dates alone to decide.
*/
bool Relevance::isRelevantNear(const QGeoCoordinate &position, const QDateTime &t) const
{
    if (!t.isValid() || isExpiredAt(t))
        return false;
    if (isRelevantAt(t))
        return true;
    if (!isNear(position))
        return false;
    const QList<RelevanceWindow> all = windows();
    return all.isEmpty() || std::any_of(all.cbegin(), all.cend(), [&t](const RelevanceWindow &w) {
               return w.start() - placeLead <= t && t <= w.end();
           });
}

/*!
    Returns the first of the pass's beacons that a beacon heard with \a proximityUuid, \a major
    and \a minor matches, or an empty Beacon (whose proximityUUID() is empty) when none does. A
    pass's beacon matches when its UUID is the same (letter case does not matter) and its major and
    minor numbers, where it gives them, are those heard; one without them stands for every beacon
    of its UUID.
*/
Beacon Relevance::matchingBeacon(const QUuid &proximityUuid, int major, int minor) const
{
    if (proximityUuid.isNull())
        return {};
    for (const Beacon &beacon : beacons()) {
        if (QUuid::fromString(beacon.proximityUUID()) == proximityUuid
            && (beacon.major() < 0 || beacon.major() == major) && (beacon.minor() < 0 || beacon.minor() == minor))
            return beacon;
    }
    return {};
}

}
