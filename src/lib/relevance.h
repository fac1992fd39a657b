// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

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

public:
    RelevanceWindow() = default;
    RelevanceWindow(const QDateTime &start, const QDateTime &end);

    QDateTime start() const;
    QDateTime end() const;
    //! Whether \a t lies in the window, both ends included.
    bool contains(const QDateTime &t) const;

private:
    QDateTime m_start;
    QDateTime m_end;
};

//! When a pass matters: its relevance windows, its expiry and whether it is voided. Holds its own
//! copy of the dates, so it stays valid after its Pass is gone.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Relevance
{
    Q_GADGET
    Q_PROPERTY(QList<Ticova::RelevanceWindow> windows READ windows CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)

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

private:
    std::shared_ptr<const RelevancePrivate> d;
};

}
