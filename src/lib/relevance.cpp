// SPDX-License-Identifier: MIT
#include "relevance.h"
#include "pass.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class RelevancePrivate
{
public:
    QList<RelevanceWindow> windows;
    QDateTime expirationDate;
    bool voided = false;
};

namespace {

// How long before and after a single date the pass counts as relevant.
constexpr std::chrono::hours singleDateMargin{2};

QDateTime dateOf(const QJsonObject &entry, QLatin1String key)
{
    return QDateTime::fromString(entry.value(key).toString(), Qt::ISODate);
}

RelevanceWindow aroundDate(const QDateTime &date)
{
    return RelevanceWindow(date - singleDateMargin, date + singleDateMargin);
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

// Sorted by start; windows that overlap or touch become one, so that "next relevant" means
// the next time the pass becomes relevant rather than a moment inside a stretch already running.
QList<RelevanceWindow> joined(QList<RelevanceWindow> windows)
{
    std::sort(windows.begin(), windows.end(), [](const RelevanceWindow &a, const RelevanceWindow &b) {
        return a.start() < b.start();
    });
    QList<RelevanceWindow> result;
    for (const RelevanceWindow &window : std::as_const(windows)) {
        if (!result.isEmpty() && window.start() <= result.last().end()) {
            if (window.end() > result.last().end())
                result.last() = RelevanceWindow(result.last().start(), window.end());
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
*/

/*!
    \fn Ticova::RelevanceWindow::RelevanceWindow()
    Creates an empty window whose start and end are invalid.
*/

/*!
    Creates the window from \a start to \a end.
*/
RelevanceWindow::RelevanceWindow(const QDateTime &start, const QDateTime &end)
    : m_start(start)
    , m_end(end)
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

    isRelevantAt(), nextRelevantAfter() and isExpiredAt() are invokable. In QML the types are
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
    Returns the relevance of \a pass, read from its `"relevantDates"`, `"relevantDate"`,
    `"expirationDate"` and `"voided"`; an empty value for a null \a pass.
*/
Relevance Relevance::of(const Pass *pass)
{
    Relevance result;
    if (!pass)
        return result;
    auto data = std::make_shared<RelevancePrivate>();
    data->windows = joined(windowsOf(pass));
    data->expirationDate = pass->expirationDate();
    data->voided = pass->isVoided();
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

}
