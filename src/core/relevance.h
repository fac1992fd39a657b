// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "location.h"
#include "pass.h"
#include "passdetails.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QList>
#include <QMetaType>
#include <QUuid>

#include <memory>

namespace Ticova {

class Pass;
class RelevancePrivate;

//! A stretch of time in which a pass is relevant, such as the hours of an event.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT RelevanceWindow
{
    Q_GADGET
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)
    Q_PROPERTY(QDateTime date READ date CONSTANT)

public:
    RelevanceWindow() = default;
    RelevanceWindow(const QDateTime &start, const QDateTime &end, const QDateTime &date = QDateTime());

    QDateTime start() const;
    QDateTime end() const;
    //! The moment the issuer wrote for this window (a single date, an event start, a departure);
    //! invalid for a window the issuer gave by its start and end alone, with no such moment inside.
    QDateTime date() const;
    //! Whether \a t lies in the window, both ends included.
    bool contains(const QDateTime &t) const;

private:
    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_date;
};

//! When and where a pass matters: its relevance windows, its own date, its expiry, whether it is
//! voided, its locations and beacons. Holds its own copy of them, so it stays valid after its Pass
//! is gone.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Relevance
{
    Q_GADGET
    Q_PROPERTY(QList<Ticova::RelevanceWindow> windows READ windows CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(bool isFromSemantics READ isFromSemantics CONSTANT)
    Q_PROPERTY(QList<Ticova::Location> locations READ locations CONSTANT)
    Q_PROPERTY(QList<Ticova::Beacon> beacons READ beacons CONSTANT)
    Q_PROPERTY(double maximumDistance READ maximumDistance CONSTANT)

public:
    Relevance();
    ~Relevance();
    Relevance(const Relevance &other);
    Relevance(Relevance &&other) noexcept;
    Relevance &operator=(const Relevance &other);
    Relevance &operator=(Relevance &&other) noexcept;

    //! The relevance of \a pass; empty for a null pass.
    static Relevance of(const Pass *pass);

    //! The windows, sorted by start, overlapping ones joined.
    QList<RelevanceWindow> windows() const;
    Q_INVOKABLE bool isRelevantAt(const QDateTime &t) const;
    //! The start of the first window that starts after \a t; invalid when there is none.
    Q_INVOKABLE QDateTime nextRelevantAfter(const QDateTime &t) const;
    //! Whether the pass is voided, or expired at or before \a t.
    Q_INVOKABLE bool isExpiredAt(const QDateTime &t) const;
    bool isVoided() const;
    QDateTime expirationDate() const;
    //! The issuer's own date of the pass: its relevant date, else its event's start, else its
    //! departure, else the date of its first window.
    QDateTime date() const;
    //! Whether the windows come from the pass's semantic tags, for want of relevant dates.
    bool isFromSemantics() const;

    //! The locations that have coordinates.
    QList<Location> locations() const;
    QList<Beacon> beacons() const;
    //! The radius of the relevant area for a pass of \a type that sets no smaller one, in metres.
    static double defaultMaximumDistance(Pass::Type type);
    //! The radius in metres around each location within which the pass is relevant.
    double maximumDistance() const;
    //! The location nearest to \a position; an empty Location when there is none.
    Q_INVOKABLE Ticova::Location nearestLocation(const QGeoCoordinate &position) const;
    //! Metres from \a position to the nearest location; NaN when there is none.
    Q_INVOKABLE double distanceTo(const QGeoCoordinate &position) const;
    //! Whether \a position lies within maximumDistance() of a location.
    Q_INVOKABLE bool isNear(const QGeoCoordinate &position) const;
    //! Whether the pass matters at \a position at \a t, by its dates or by its places.
    Q_INVOKABLE bool isRelevantNear(const QGeoCoordinate &position, const QDateTime &t) const;
    //! The first of the pass's beacons that a beacon heard with these numbers matches; an empty
    //! Beacon when none does.
    Q_INVOKABLE Ticova::Beacon matchingBeacon(const QUuid &proximityUuid, int major, int minor) const;

private:
    std::shared_ptr<const RelevancePrivate> d;
};

}
