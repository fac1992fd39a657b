// SPDX-License-Identifier: MIT
#include "catalogue_p.h"

#include <QStringDecoder>

namespace Ticova {

namespace {

constexpr QChar Quote = QLatin1Char('"');
constexpr QChar Backslash = QLatin1Char('\\');

// Catalogues written by hand are UTF-8 and start with a quote or a comment; those exported by
// Apple's tools are UTF-16 big-endian and start with a byte-order mark or a NUL byte.
bool looksLikeUtf8(const QByteArray &data)
{
    const auto first = static_cast<unsigned char>(data.at(0));
    const bool alphanumeric
        = (first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    const bool punctuation = first >= 0x21 && first <= 0x7E && !alphanumeric;
    return punctuation || first == '\n' || data.startsWith("\xEF\xBB\xBF");
}

QString decode(const QByteArray &data)
{
    if (looksLikeUtf8(data))
        return QString::fromUtf8(data);
    QStringDecoder decoder(QStringConverter::Utf16BE);
    return decoder.decode(data);
}

// A backslash hides the character after it, inside quoted strings and outside them alike.
qsizetype findQuote(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); i += text[i] == Backslash ? 2 : 1) {
        if (text[i] == Quote)
            return i;
    }
    return -1;
}

// Most translations hold no escape at all and are copied in one go.
QString unescape(QStringView escaped)
{
    qsizetype i = escaped.indexOf(Backslash);
    if (i < 0 || i + 1 == escaped.size())
        return escaped.toString();
    QString result;
    result.reserve(escaped.size());
    result.append(escaped.first(i));
    for (; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        if (c != Backslash || i + 1 == escaped.size()) {
            result.append(c);
            continue;
        }
        const QChar next = escaped[++i];
        if (next == Backslash)
            result.append(Backslash);
        else if (next == QLatin1Char('n'))
            result.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('r'))
            result.append(QLatin1Char('\r'));
        else
            result.append(c).append(next);
    }
    return result;
}

// Only quotes and backslashes mean something here: "=", ";" and comments are passed over
// because the scan jumps from one quoted string to the next. An empty key ends the scan.
bool nextMessage(QStringView text, qsizetype *position, QStringView *key, QStringView *value)
{
    const qsizetype keyStart = findQuote(text, *position);
    if (keyStart < 0)
        return false;
    const qsizetype keyEnd = findQuote(text, keyStart + 1);
    if (keyEnd < 0 || keyEnd == keyStart + 1)
        return false;
    const qsizetype valueStart = findQuote(text, keyEnd + 2);
    if (valueStart < 0)
        return false;
    const qsizetype valueEnd = findQuote(text, valueStart + 1);
    if (valueEnd < 0)
        return false;
    *key = text.mid(keyStart + 1, keyEnd - keyStart - 1);
    *value = text.mid(valueStart + 1, valueEnd - valueStart - 1);
    *position = valueEnd + 1;
    return true;
}

}

void readCatalogue(const QByteArray &data, QHash<QString, QString> &messages)
{
    const QString text = decode(data);
    qsizetype position = 0;
    QStringView key;
    QStringView value;
    while (position < text.size() && nextMessage(text, &position, &key, &value))
        messages.insert(key.toString(), unescape(value));
}

// Decoding is local, so the text of a prefix is the start of the whole text up to the last
// character that the cut may have split; the first message usually sits well inside it.
bool catalogueHasMessages(const QByteArray &data)
{
    constexpr qsizetype prefixSize = 1024; // even, so that no UTF-16 unit is split
    qsizetype position = 0;
    QStringView key;
    QStringView value;
    if (data.size() > prefixSize) {
        const QString start = decode(data.first(prefixSize));
        if (nextMessage(start, &position, &key, &value) && position < start.size())
            return true;
        position = 0;
    }
    const QString text = decode(data);
    return !text.isEmpty() && nextMessage(text, &position, &key, &value);
}

}
