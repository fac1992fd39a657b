// SPDX-License-Identifier: MIT
#include "numberwords_p.h"

#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Spells whole numbers in English or German words. numberInWords is the way in: it turns away what
// cannot be spelled, sets the sign aside and passes the magnitude to english or german. Those cut
// it into groups below a thousand, spell each with their own helper and join the results. The
// bound keeps the highest group at 999 billions, the last scale either language has here.
constexpr double largestInWords = 999'999'999'999.0;

// ---- English ----

constexpr const char16_t *englishSmall[] = {
    u"zero",     u"one",     u"two",     u"three",     u"four",     u"five",     u"six",
    u"seven",    u"eight",   u"nine",    u"ten",       u"eleven",   u"twelve",   u"thirteen",
    u"fourteen", u"fifteen", u"sixteen", u"seventeen", u"eighteen", u"nineteen",
};
// Indexed by the tens digit; the first two stay empty because numbers below 20 come from
// englishSmall.
constexpr const char16_t *englishTens[] = {
    u"", u"", u"twenty", u"thirty", u"forty", u"fifty", u"sixty", u"seventy", u"eighty", u"ninety",
};
constexpr const char16_t *englishScales[] = {u"", u"thousand", u"million", u"billion"};

// Expects 0 to 999; 0 gives an empty string, so english handles a plain zero itself.
QString englishBelowThousand(int n)
{
    QStringList parts;
    if (n >= 100) {
        parts.append(QStringView(englishSmall[n / 100]) + u" hundred"_s);
        n %= 100;
    }
    if (n >= 20) {
        QString tens = QStringView(englishTens[n / 10]).toString();
        if (n % 10)
            tens += u'-' + QStringView(englishSmall[n % 10]);
        parts.append(tens);
    } else if (n > 0) {
        parts.append(QStringView(englishSmall[n]).toString());
    }
    return parts.join(u' ');
}

QString english(qint64 n)
{
    if (n == 0)
        return QStringView(englishSmall[0]).toString();
    QStringList groups;
    // The lowest group comes first, hence the prepend. A zero group is skipped together with its
    // scale word: 1000005 gives "five", then "one million", joined as "one million five".
    for (int scale = 0; n > 0; ++scale, n /= 1000) {
        const int group = int(n % 1000);
        if (!group)
            continue;
        QString words = englishBelowThousand(group);
        if (scale)
            words += u' ' + QStringView(englishScales[scale]);
        groups.prepend(words);
    }
    return groups.join(u' ');
}

// ---- German ----

constexpr const char16_t *germanSmall[] = {
    u"null",     u"eins",     u"zwei",     u"drei",     u"vier",     u"fünf",     u"sechs",
    u"sieben",   u"acht",     u"neun",     u"zehn",     u"elf",      u"zwölf",    u"dreizehn",
    u"vierzehn", u"fünfzehn", u"sechzehn", u"siebzehn", u"achtzehn", u"neunzehn",
};
constexpr const char16_t *germanTens[] = {
    u"", u"", u"zwanzig", u"dreißig", u"vierzig", u"fünfzig", u"sechzig", u"siebzig", u"achtzig", u"neunzig",
};

// Within a compound a final one is "ein": einundzwanzig, einhundert, hunderteintausend.
QString germanBelowThousand(int n, bool compound)
{
    QString words;
    if (n >= 100) {
        words += (n / 100 == 1 ? u"ein"_s : QStringView(germanSmall[n / 100]).toString()) + u"hundert"_s;
        n %= 100;
    }
    if (n >= 20) {
        // Units precede tens: 21 becomes "ein", "und", "zwanzig".
        if (n % 10)
            words += (n % 10 == 1 ? u"ein"_s : QStringView(germanSmall[n % 10]).toString()) + u"und"_s;
        words += QStringView(germanTens[n / 10]);
    } else if (n == 1) {
        words += compound ? u"ein"_s : u"eins"_s;
    } else if (n > 0) {
        words += QStringView(germanSmall[n]);
    }
    return words;
}

QString german(qint64 n)
{
    if (n == 0)
        return QStringView(germanSmall[0]).toString();
    QStringList parts;
    const int billions = int(n / 1'000'000'000);
    const int millions = int(n / 1'000'000 % 1000);
    // Thousands stay with the remainder because German writes both as one word, while millions and
    // billions stand apart as nouns with singular and plural forms.
    const int rest = int(n % 1'000'000);
    if (billions)
        parts.append(billions == 1 ? u"eine Milliarde"_s : germanBelowThousand(billions, true) + u" Milliarden"_s);
    if (millions)
        parts.append(millions == 1 ? u"eine Million"_s : germanBelowThousand(millions, true) + u" Millionen"_s);
    if (rest) {
        QString words;
        if (rest >= 1000)
            words = germanBelowThousand(rest / 1000, true) + u"tausend"_s;
        // Only the end of the number may say "eins": 1001 gives "eintausendeins". For 2000 this
        // adds nothing.
        words += germanBelowThousand(rest % 1000, false);
        parts.append(words);
    }
    return parts.join(u' ');
}

}

QString numberInWords(double number, QLocale::Language language)
{
    // Must precede the cast below, since converting a double outside the range of qint64 is
    // undefined.
    if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > largestInWords)
        return {};
    const auto n = static_cast<qint64>(std::abs(number));
    switch (language) {
    case QLocale::C:
    case QLocale::English:
        // Negative zero does not compare below 0, so it reads "zero" without "minus".
        return (number < 0 ? u"minus "_s : QString()) + english(n);
    case QLocale::German:
        return (number < 0 ? u"minus "_s : QString()) + german(n);
    default:
        return {};
    }
}

}
