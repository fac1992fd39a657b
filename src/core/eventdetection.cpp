// SPDX-License-Identifier: MIT
#include "eventdetection_p.h"
#include "icalendar_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// A date is read around its year, at most this many words and signs before or after it
// ("Friday, March 12, 2027" is six before, "2027年3月12日金曜日" six after).
constexpr int tokensAroundYear = 7;

struct DateFormat
{
    QLocale locale;
    QString format;
    bool yearFirst;
    //! The signs the format writes between its parts (".", "/", ",", "年"); a text without one of
    //! them is no date of this format, and is not handed to the parser.
    QString signs;
};

QString signsOf(const QString &format)
{
    QString signs;
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'' && !signs.contains(c))
            signs.append(c);
        else if (c.isLetter() && !QStringView(u"dMyhHmsaApPt").contains(c) && !signs.contains(c))
            signs.append(c);
    }
    return signs;
}

bool hasSigns(QStringView text, const QString &signs)
{
    return std::all_of(signs.cbegin(), signs.cend(), [text](QChar sign) { return text.contains(sign); });
}

struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// Written dates leave out leading zeros and the weekday as often as not, and give the year in
// full; Qt reads "dd" as two digits only, so the formats are widened to what people write.
QString widened(QString format)
{
    static const QRegularExpression twoDigitDay(u"(?<!d)dd(?!d)"_s);
    static const QRegularExpression twoDigitMonth(u"(?<!M)MM(?!M)"_s);
    static const QRegularExpression shortYear(u"(?<!y)yy(?!y)"_s);
    format.replace(twoDigitDay, u"d"_s);
    format.replace(twoDigitMonth, u"M"_s);
    return format.replace(shortYear, u"yyyy"_s);
}

QString withoutWeekday(QString format)
{
    static const QRegularExpression weekday(u"dddd[,.]?\\s*|\\s*,?\\s*dddd"_s);
    return format.remove(weekday);
}

void addFormats(const QLocale &locale, bool numeric, QList<DateFormat> &formats)
{
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QString written = widened(locale.dateFormat(type));
        // English numeric dates mean one day in America and another in Britain: only the
        // formatter's own locale says which.
        if (!numeric && !written.contains(u"MMM"_s))
            continue;
        // Month names are written in full or abbreviated, whichever form the locale gives.
        QString other = written;
        if (written.contains(u"MMMM"_s))
            other.replace(u"MMMM"_s, u"MMM"_s);
        else
            other.replace(u"MMM"_s, u"MMMM"_s);
        for (const QString &format : {written, withoutWeekday(written), other, withoutWeekday(other)}) {
            const bool known = std::any_of(formats.cbegin(), formats.cend(), [&](const DateFormat &f) {
                return f.format == format && f.locale == locale;
            });
            if (!known && format.contains(u"yyyy"_s))
                formats.append({locale, format, format.startsWith(u'y'), signsOf(format)});
        }
    }
}

// The formatter's locale first, then English month names in both orders.
QList<DateFormat> dateFormats(const QLocale &locale)
{
    QList<DateFormat> formats;
    addFormats(locale, true, formats);
    addFormats(QLocale(QLocale::English, QLocale::UnitedStates), false, formats);
    addFormats(QLocale::c(), false, formats);
    return formats;
}

QList<Span> tokensOf(const QString &text)
{
    static const QRegularExpression token(u"\\d+|\\p{L}+|\\S"_s);
    QList<Span> tokens;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        tokens.append({match.capturedStart(), match.capturedEnd()});
    }
    return tokens;
}

bool isWord(const QString &text, const Span &token)
{
    return text.at(token.start).isLetterOrNumber();
}

// Part of a longer number such as "1.12.03.2027" or "2027.50" is no date.
bool standsAlone(const QString &text, qsizetype start, qsizetype end)
{
    static const QRegularExpression before(u"(?:\\d[-./,]?|[-/])$"_s);
    static const QRegularExpression after(u"^(?:[-./,:]?\\d|[-/])"_s);
    return !before.match(QStringView(text).left(start)).hasMatch()
        && !after.match(QStringView(text).mid(end)).hasMatch();
}

// A web or e-mail address names dates and times in its own way; they are not events.
bool insideAddress(const QString &text, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    qsizetype end = at;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    const QStringView word = QStringView(text).mid(start, end - start);
    return word.contains(u"://"_s) || word.startsWith(u"www."_s, Qt::CaseInsensitive) || word.contains(u'@');
}

struct FoundDate
{
    Span span;
    QDate date;
};

// The longest span around the year at \a yearToken that a format reads as a date.
std::optional<FoundDate> dateAround(const QString &text, const QList<Span> &tokens, qsizetype yearToken,
                                    const QList<DateFormat> &formats)
{
    std::optional<FoundDate> best;
    const auto tryFormats = [&](qsizetype first, qsizetype last, bool yearFirst) {
        if (!isWord(text, tokens.at(first)) || !(isWord(text, tokens.at(last)) || text.at(tokens.at(last).start) == u'.'))
            return;
        const Span span{tokens.at(first).start, tokens.at(last).end};
        if (best && best->span.end - best->span.start >= span.end - span.start)
            return;
        const QString written = text.mid(span.start, span.end - span.start);
        for (const DateFormat &format : formats) {
            if (format.yearFirst != yearFirst || !hasSigns(written, format.signs))
                continue;
            const QDate date = format.locale.toDate(written, format.format);
            if (date.isValid() && standsAlone(text, span.start, span.end)) {
                best = FoundDate{span, date};
                return;
            }
        }
    };
    // Most dates end with their year, or with a word after it ("12 марта 2027 г.").
    const qsizetype lastToken = tokens.size() - 1;
    for (qsizetype first = std::max<qsizetype>(0, yearToken - tokensAroundYear); first < yearToken; ++first) {
        for (qsizetype last = yearToken; last <= std::min(lastToken, yearToken + 2); ++last)
            tryFormats(first, last, false);
    }
    for (qsizetype last = std::min(lastToken, yearToken + tokensAroundYear); last > yearToken; --last)
        tryFormats(yearToken, last, true);
    return best;
}

// "19:30", "19.30", "19h30", "7:30 PM", "7 p.m.", with "Uhr" or "h" after it; the hour, the
// minutes and the half of the day are captured.
QString timePattern()
{
    return u"(?<![\\w:.,/])(\\d{1,2})(?:[:.h](\\d\\d))?(?:\\s?([AaPp])\\.?\\s?[Mm]\\.?(?!\\w))?(?:\\s?(?:Uhr|h)(?!\\w))?"_s;
}

// A time and an optional end ("19:30–22:00", "7 PM to 10 PM"); the first time is group 1 (its
// parts 2 to 4), the end group 5 (its parts 6 to 8).
QString rangePattern()
{
    return u"("_s + timePattern() + u")(?:\\s*(?:[-–—]|to|bis)\\s*("_s + timePattern() + u"))?"_s;
}

std::optional<QTime> timeOf(const QRegularExpressionMatch &match, int first, const QLocale &locale)
{
    const QString hours = match.captured(first);
    const QString minutes = match.captured(first + 1);
    const QString half = match.captured(first + 2).toUpper();
    // A bare number is an hour only with AM or PM.
    if (hours.isEmpty() || (minutes.isEmpty() && half.isEmpty()))
        return std::nullopt;
    const QString written = hours + u':' + (minutes.isEmpty() ? u"00"_s : minutes);
    const QTime time = half.isEmpty() ? locale.toTime(written, u"H:mm"_s)
                                      : QLocale(QLocale::English).toTime(written + u' ' + half + u'M', u"h:mm AP"_s);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

struct FoundTimes
{
    Span span;
    QTime start;
    std::optional<QTime> end;
};

std::optional<FoundTimes> timesOf(const QRegularExpressionMatch &match, qsizetype offset, const QLocale &locale)
{
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<QTime> start = timeOf(match, 2, locale);
    if (!start)
        return std::nullopt;
    const std::optional<QTime> end = timeOf(match, 6, locale);
    const qsizetype last = end ? match.capturedEnd(5) : match.capturedEnd(1);
    return FoundTimes{{offset + match.capturedStart(1), offset + last}, *start, end};
}

// The time right after the date, or right before it, joined to it by a comma or a short word
// ("at", "um", "à", "on", "am").
std::optional<FoundTimes> timesBeside(const QString &text, const Span &date, const QLocale &locale)
{
    static const QRegularExpression after(u"^,?\\s*(?:\\p{Ll}{1,5}\\.?\\s+)?"_s + rangePattern());
    static const QRegularExpression before(rangePattern() + u",?\\s*(?:\\p{Ll}{1,5}\\s+)?$"_s);
    if (std::optional<FoundTimes> times = timesOf(after.match(QStringView(text).mid(date.end)), date.end, locale))
        return times;
    return timesOf(before.match(QStringView(text).left(date.start)), 0, locale);
}

struct FoundEvent
{
    Span span;
    EventTimes times;
};

// A date and time in ISO 8601; a written offset says where the time is, else the formatter's zone.
std::optional<FoundEvent> isoDateTimeEvent(const QRegularExpressionMatch &iso, const QTimeZone &zone)
{
    QDateTime at = QDateTime::fromString(iso.captured(), Qt::ISODate);
    if (at.isValid() && at.timeSpec() == Qt::LocalTime)
        at = QDateTime(at.date(), at.time(), zone);
    if (!at.isValid())
        return std::nullopt;
    return FoundEvent{{iso.capturedStart(), iso.capturedEnd()}, {at, {}, {}}};
}

// The date with the times written beside it, or the whole day when there are none.
FoundEvent eventOn(const QString &text, const FoundDate &date, const EventContext &context)
{
    const std::optional<FoundTimes> beside = timesBeside(text, date.span, context.locale);
    if (!beside)
        return {date.span, {{}, {}, date.date}};
    EventTimes times{QDateTime(date.date, beside->start, context.timeZone), {}, {}};
    if (beside->end) {
        times.end = QDateTime(date.date, *beside->end, context.timeZone);
        // An end before its start is past midnight.
        if (times.end <= times.start)
            times.end = times.end.addDays(1);
    }
    return {{std::min(date.span.start, beside->span.start), std::max(date.span.end, beside->span.end)}, times};
}

// The event whose date has its year at \a yearToken, if that is one.
std::optional<FoundEvent> eventAround(const QString &text, const QList<Span> &tokens, qsizetype yearToken,
                                      const QList<DateFormat> &formats, const EventContext &context)
{
    static const QRegularExpression isoDateTime(
        u"(?<![\\w.-])\\d{4}-\\d\\d-\\d\\d(?:T\\d\\d:\\d\\d(?::\\d\\d)?(?:Z|[+-]\\d\\d:?\\d\\d)?)?(?![\\w-])"_s);
    const QRegularExpressionMatch iso = isoDateTime.match(text, tokens.at(yearToken).start, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
    if (iso.hasMatch() && iso.capturedLength() > 10)
        return isoDateTimeEvent(iso, context.timeZone);
    const std::optional<FoundDate> date = iso.hasMatch()
        ? FoundDate{{iso.capturedStart(), iso.capturedEnd()}, QDate::fromString(iso.captured(), Qt::ISODate)}
        : dateAround(text, tokens, yearToken, formats);
    if (!date || !date->date.isValid())
        return std::nullopt;
    return eventOn(text, *date, context);
}

}

void addCalendarEvents(const QString &text, const EventContext &context, QList<TextLink> &found)
{
    // Dates are found from their years, written in full.
    static const QRegularExpression year(u"^(?:1[89]|2\\d)\\d\\d$"_s);
    const QList<DateFormat> formats = dateFormats(context.locale);
    const QList<Span> tokens = tokensOf(text);
    const QString summary = context.summary.isEmpty() ? text.simplified() : context.summary;
    qsizetype searchedTo = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Span &token = tokens.at(i);
        if (token.start < searchedTo || insideAddress(text, token.start)
            || !year.match(QStringView(text).mid(token.start, token.end - token.start)).hasMatch())
            continue;
        const std::optional<FoundEvent> event = eventAround(text, tokens, i, formats, context);
        if (!event)
            continue;
        const QString written = text.mid(event->span.start, event->span.end - event->span.start);
        found.append(TextLink(TextLink::CalendarEvent, int(event->span.start), written,
                              calendarEventUrl(event->times, summary)));
        searchedTo = event->span.end;
    }
}

}
