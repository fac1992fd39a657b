// SPDX-License-Identifier: MIT
#include "linkdetection_p.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Punctuation that ends a sentence or closes a bracket belongs to the text, not to the address.
qsizetype trimmedEnd(const QString &text, qsizetype start, qsizetype end)
{
    while (end > start && QStringView(u".,;:!?)]}'\"").contains(text.at(end - 1)))
        --end;
    return end;
}

void addWebLinks(const QString &text, QList<TextLink> &found)
{
    static const QRegularExpression web(uR"((?<![\w@.])(?:https?://|www\.)[^\s<>"]+)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression email(uR"((?<![\w.+-])[\w.+-]+@[\w-]+(?:\.[\w-]+)*\.[A-Za-z]{2,}(?![\w-]))"_s);
    for (auto it = web.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart();
        const qsizetype end = trimmedEnd(text, start, match.capturedEnd());
        const QString written = text.mid(start, end - start);
        const bool hasScheme = written.startsWith("http"_L1, Qt::CaseInsensitive);
        const QUrl url(hasScheme ? written : u"https://"_s + written, QUrl::TolerantMode);
        if (url.isValid() && !url.host().isEmpty())
            found.append(TextLink(TextLink::Link, int(start), written, url));
    }
    for (auto it = email.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append(TextLink(TextLink::Link, int(match.capturedStart()), match.captured(),
                              QUrl(u"mailto:"_s + match.captured())));
    }
}

// A street and house number, in the English order ("1 Infinite Loop") or the European one
// ("Knaackstraße 97"), followed by the postcode and town or the town and state when given. Words
// that also end other nouns ("Sitzplatz 12" is a seat, "Spring 2027" a season) count as a street
// only with a postcode and town after them.
void addAddresses(const QString &text, QList<TextLink> &found)
{
    static const QRegularExpression street(
        uR"((?<![\w-])(?:)"
        uR"(\d{1,5}[A-Za-z]?(?:[ \t]+\p{Lu}[\p{L}.'-]*){1,4}[ \t]+(?:Street|St\.?|Avenue|Ave\.?|Road|Rd\.?|Boulevard|Blvd\.?|Lane|Ln\.?|Drive|Dr\.?|Way|Place|Pl\.?|Court|Ct\.?|Square|Sq\.?|Loop|Parkway|Pkwy\.?|Terrace|Highway|Hwy\.?)(?![\p{L}]))"
        uR"(|)"
        uR"((?:\p{Lu}[\p{L}-]*[ \t-])?\p{Lu}?\p{L}*(?:(?<strong>straße|strasse|str\.|allee|gasse|Straße|Strasse|Str\.|Allee|Gasse)|weg|platz|damm|ufer|ring|chaussee|Weg|Platz|Damm|Ufer|Ring|Chaussee)[ \t]+\d{1,4}(?:[ \t]?[a-zA-Z](?![\p{L}]))?(?:[-–]\d{1,4})?)"
        uR"())"_s);
    static const QRegularExpression place(
        uR"(,?[ \t]*(?:(?<postcode>\d{4,5})[ \t]+\p{Lu}[\p{L}-]+(?:[ \t]\p{Lu}[\p{L}-]+)?|\p{Lu}[\p{L}-]+(?:[ \t]\p{Lu}[\p{L}-]+)?(?:,[ \t]*[A-Z]{2}[ \t]+\d{5}(?:-\d{4})?)?))"_s);
    for (auto it = street.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart();
        qsizetype end = match.capturedEnd();
        const bool european = !text.at(start).isDigit();
        const QRegularExpressionMatch town
            = place.match(text, end, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        const bool hasTown = town.hasMatch() && end < text.size() && text.at(end) == u',';
        if (european && !match.hasCaptured(u"strong"_s) && !(hasTown && town.hasCaptured(u"postcode"_s)))
            continue;
        if (hasTown)
            end = town.capturedEnd();
        const QString written = text.mid(start, end - start);
        QUrl url(u"geo:0,0"_s);
        QUrlQuery query;
        query.addQueryItem(u"q"_s, written);
        url.setQuery(query);
        found.append(TextLink(TextLink::Address, int(start), written, url));
    }
}

// Digits with the spaces, dashes, dots, slashes and brackets people write between them; a
// leading plus for the country code. Dates ("2027-03-14", "14.03.2027") and spans of years are not
// numbers to call.
void addPhoneNumbers(const QString &text, QList<TextLink> &found)
{
    static const QRegularExpression phone(uR"((?<![\w+.,/-])(?:\+|\(\+?)?\d[\d \-./()]{4,}\d(?![\w@]))"_s);
    static const QRegularExpression date(uR"(^\d{1,4}[-./]\d{1,2}[-./]\d{1,4}$)"_s);
    // "2026-2027", "2026 / 2027": a span of years.
    static const QRegularExpression years(uR"(^(?:19|20)\d\d[ ]?[-/–][ ]?(?:19|20)\d\d$)"_s);
    // "6620 1187 0093": card and account numbers come in even groups of four.
    static const QRegularExpression cardNumber(uR"(^\d{4}(?: \d{4}){2,4}$)"_s);
    for (auto it = phone.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString written = match.captured();
        QString digits;
        for (const QChar c : written) {
            if (c.isDigit())
                digits.append(c);
        }
        const bool international = written.startsWith(u'+') || written.startsWith("(+"_L1);
        const bool separated = digits.size() != written.size() - (international ? 1 : 0);
        if (digits.size() < 7 || digits.size() > 15 || date.match(written).hasMatch()
            || years.match(written).hasMatch() || cardNumber.match(written).hasMatch())
            continue;
        if (!international && !separated && digits.size() < 10)
            continue;
        found.append(TextLink(TextLink::PhoneNumber, int(match.capturedStart()), written,
                              QUrl(u"tel:"_s + (international ? u"+"_s : QString()) + digits)));
    }
}

}

QList<TextLink> detectLinks(const QString &text, TextLink::Types types, const EventContext &events)
{
    // Earlier kinds win where two overlap: the digits of a web address are no phone number, nor
    // is a date with its time.
    QList<TextLink> candidates;
    if (types & TextLink::Link)
        addWebLinks(text, candidates);
    if (types & TextLink::CalendarEvent)
        addCalendarEvents(text, events, candidates);
    if (types & TextLink::Address)
        addAddresses(text, candidates);
    if (types & TextLink::PhoneNumber)
        addPhoneNumbers(text, candidates);

    QList<TextLink> links;
    for (const TextLink &candidate : std::as_const(candidates)) {
        const bool overlaps = std::any_of(links.cbegin(), links.cend(), [&](const TextLink &link) {
            return candidate.start() < link.start() + link.length()
                && link.start() < candidate.start() + candidate.length();
        });
        if (!overlaps)
            links.append(candidate);
    }
    std::sort(links.begin(), links.end(), [](const TextLink &a, const TextLink &b) { return a.start() < b.start(); });
    return links;
}

}
