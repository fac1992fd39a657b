// SPDX-License-Identifier: MIT
#include "changenotice.h"
#include "catalogue_p.h"
#include "pass.h"
#include "pass_p.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class ChangeNoticePrivate
{
public:
    static ChangeNotice make(ChangeNoticePrivate &&data)
    {
        return ChangeNotice(std::make_shared<const ChangeNoticePrivate>(std::move(data)));
    }

    ChangeNotice::Kind kind = ChangeNotice::FieldChanged;
    QString key;
    QString label;
    QString oldValue;
    QString newValue;
    QString message;
    bool isIssuerMessage = false;
};

namespace {

using Messages = QHash<QString, QString>;

// The order in which Pass::field() searches, so that a key names the same field here as there.
constexpr QLatin1String sectionNames[] = {
    "auxiliaryFields"_L1, "backFields"_L1, "headerFields"_L1, "primaryFields"_L1, "secondaryFields"_L1,
};

const ChangeNoticePrivate &emptyNotice()
{
    static const ChangeNoticePrivate empty;
    return empty;
}

Messages catalogueOf(const Pass &pass, const QString &language)
{
    Messages messages;
    QByteArray data;
    if (!language.isEmpty() && PassPrivate::get(&pass)->readCatalogueOf(language, &data))
        readCatalogue(data, messages);
    return messages;
}

bool hasCatalogue(const Pass &pass, const QString &language)
{
    QByteArray data;
    return PassPrivate::get(&pass)->readCatalogueOf(language, &data);
}

// Both versions are compared in one language, or a new translation would count as a change: the
// first of the user's languages that both packages translate into, else English, else none.
QString commonLanguage(const Pass &before, const Pass &after)
{
    QStringList candidates;
    const QStringList tags = QLocale().uiLanguages();
    for (const QString &tag : tags)
        candidates.append(tag.section(u'-', 0, 0));
    candidates.append(u"en"_s);
    for (const QString &language : std::as_const(candidates)) {
        if (hasCatalogue(before, language) && hasCatalogue(after, language))
            return language;
    }
    return {};
}

// The field dictionaries by key, the first of each key in search order, and the keys in that order.
struct FieldTable
{
    QHash<QString, QJsonObject> byKey;
    QStringList keys;
};

FieldTable fieldTableOf(const Pass &pass)
{
    FieldTable table;
    const QJsonObject object = PassPrivate::get(&pass)->passObject();
    for (const QLatin1String section : sectionNames) {
        const QJsonArray fields = object.value(section).toArray();
        for (const QJsonValue field : fields) {
            const QString key = field.toObject().value("key"_L1).toString();
            if (key.isEmpty() || table.byKey.contains(key))
                continue;
            table.byKey.insert(key, field.toObject());
            table.keys.append(key);
        }
    }
    return table;
}

// What the user reads of a field, in the comparison language: its label, value and currency.
bool readsTheSame(const QJsonObject &before, const Messages &beforeMessages, const QJsonObject &after,
                  const Messages &afterMessages)
{
    const auto translated = [](const QJsonValue &value, const Messages &messages) {
        return value.isString() ? QJsonValue(messages.value(value.toString(), value.toString())) : value;
    };
    const auto valueOf = [](const QJsonObject &field) {
        return field.contains("attributedValue"_L1) ? field.value("attributedValue"_L1) : field.value("value"_L1);
    };
    return translated(before.value("label"_L1), beforeMessages) == translated(after.value("label"_L1), afterMessages)
        && translated(valueOf(before), beforeMessages) == translated(valueOf(after), afterMessages)
        && before.value("currencyCode"_L1) == after.value("currencyCode"_L1);
}

QString nameOf(const Field &field, const QString &key)
{
    const QString label = field.label();
    return label.isEmpty() ? key : label;
}

ChangeNotice fieldNotice(ChangeNotice::Kind kind, const QString &key, const Field &before, const Field &after)
{
    ChangeNoticePrivate notice;
    notice.kind = kind;
    notice.key = key;
    notice.label = kind == ChangeNotice::FieldRemoved ? before.label() : after.label();
    notice.oldValue = before.valueDisplayString();
    notice.newValue = after.valueDisplayString();
    const QString name = nameOf(kind == ChangeNotice::FieldRemoved ? before : after, key);
    switch (kind) {
    case ChangeNotice::FieldAdded:
        notice.message = u"Added %1: %2"_s.arg(name, notice.newValue);
        break;
    case ChangeNotice::FieldRemoved:
        notice.message = u"Removed %1: %2"_s.arg(name, notice.oldValue);
        break;
    default:
        notice.message = after.changeMessage();
        notice.isIssuerMessage = !notice.message.isEmpty();
        if (!notice.isIssuerMessage)
            notice.message = u"%1: %2 \u2192 %3"_s.arg(name, notice.oldValue, notice.newValue);
    }
    return ChangeNoticePrivate::make(std::move(notice));
}

QList<ChangeNotice> fieldNotices(const Pass &before, const Pass &after)
{
    const QString language = commonLanguage(before, after);
    const Messages beforeMessages = catalogueOf(before, language);
    const Messages afterMessages = catalogueOf(after, language);
    const FieldTable beforeFields = fieldTableOf(before);
    const FieldTable afterFields = fieldTableOf(after);

    QList<ChangeNotice> notices;
    for (const QString &key : afterFields.keys) {
        const auto old = beforeFields.byKey.constFind(key);
        if (old == beforeFields.byKey.cend())
            notices.append(fieldNotice(ChangeNotice::FieldAdded, key, Field(), after.field(key)));
        else if (!readsTheSame(*old, beforeMessages, afterFields.byKey.value(key), afterMessages))
            notices.append(fieldNotice(ChangeNotice::FieldChanged, key, before.field(key), after.field(key)));
    }
    for (const QString &key : beforeFields.keys) {
        if (!afterFields.byKey.contains(key))
            notices.append(fieldNotice(ChangeNotice::FieldRemoved, key, before.field(key), Field()));
    }
    return notices;
}

QString displayDate(const QDateTime &time)
{
    return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
}

QDateTime dateOf(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

// Each relevant date or interval as displayed, from "relevantDates", else from "relevantDate".
QString displayRelevantDates(const Pass &pass)
{
    QStringList dates;
    const QJsonArray entries = pass.rawValue("relevantDates"_L1).toArray();
    for (const QJsonValue entry : entries) {
        const QJsonObject object = entry.toObject();
        const QDateTime start = dateOf(object.value("startDate"_L1));
        const QDateTime end = dateOf(object.value("endDate"_L1));
        if (start.isValid())
            dates.append(end.isValid() ? displayDate(start) + u" \u2013 "_s + displayDate(end) : displayDate(start));
        else if (const QDateTime date = dateOf(object.value("date"_L1)); date.isValid())
            dates.append(displayDate(date));
        else if (const QDateTime relevant = dateOf(object.value("relevantDate"_L1)); relevant.isValid())
            dates.append(displayDate(relevant));
    }
    if (dates.isEmpty() && pass.relevantDate().isValid())
        dates.append(displayDate(pass.relevantDate()));
    return dates.join(u", "_s);
}

QString barcodeMessages(const Pass &pass)
{
    QStringList messages;
    const QList<Barcode> barcodes = pass.barcodes();
    for (const Barcode &barcode : barcodes)
        messages.append(barcode.message());
    return messages.join(u'\n');
}

ChangeNotice passNotice(ChangeNotice::Kind kind, const QString &oldValue, const QString &newValue,
                        const QString &message)
{
    ChangeNoticePrivate notice;
    notice.kind = kind;
    notice.oldValue = oldValue;
    notice.newValue = newValue;
    notice.message = message;
    return ChangeNoticePrivate::make(std::move(notice));
}

QString fromTo(const QString &subject, const QString &oldValue, const QString &newValue)
{
    const auto orNone = [](const QString &value) { return value.isEmpty() ? u"none"_s : value; };
    return u"%1: %2 \u2192 %3"_s.arg(subject, orNone(oldValue), orNone(newValue));
}

// The changes of the pass as a whole that a user notices; none of them is translated.
QList<ChangeNotice> passNotices(const Pass &before, const Pass &after)
{
    QList<ChangeNotice> notices;
    if (before.isVoided() != after.isVoided()) {
        notices.append(passNotice(ChangeNotice::VoidedChanged, {}, {},
                                  after.isVoided() ? u"The pass was voided"_s : u"The pass is valid again"_s));
    }
    if (before.rawValue("expirationDate"_L1) != after.rawValue("expirationDate"_L1)) {
        const QString oldDate = displayDate(before.expirationDate());
        const QString newDate = displayDate(after.expirationDate());
        notices.append(passNotice(ChangeNotice::ExpirationDateChanged, oldDate, newDate,
                                  fromTo(u"Expiration date"_s, oldDate, newDate)));
    }
    if (before.rawValue("relevantDate"_L1) != after.rawValue("relevantDate"_L1)
        || before.rawValue("relevantDates"_L1) != after.rawValue("relevantDates"_L1)) {
        const QString oldDates = displayRelevantDates(before);
        const QString newDates = displayRelevantDates(after);
        notices.append(passNotice(ChangeNotice::RelevantDatesChanged, oldDates, newDates,
                                  fromTo(u"Relevant dates"_s, oldDates, newDates)));
    }
    if (const QString oldCode = barcodeMessages(before), newCode = barcodeMessages(after); oldCode != newCode)
        notices.append(passNotice(ChangeNotice::BarcodeMessageChanged, oldCode, newCode, u"The barcode changed"_s));
    if (before.rawValue("locations"_L1) != after.rawValue("locations"_L1)) {
        notices.append(passNotice(ChangeNotice::LocationsChanged, QString::number(before.locations().size()),
                                  QString::number(after.locations().size()), u"The relevant places changed"_s));
    }
    return notices;
}

}

/*!
    \class Ticova::ChangeNotice
    \brief One change between two versions of a pass, worded for the user.

    When PassUpdater brings a new version of a pass, between() tells what changed from the old
    version, one notice per change, in the words the user should read:

    \snippet snippets/updates.cpp changes

    <b>Fields.</b> Fields are matched by key across all sections, so a field that moves from the
    front to the back is not a change. A field is changed when its label, value or currency reads
    differently. Both versions are read in the same language for this comparison: the first of
    the user's languages that both packages translate into, else English, else none, so that a
    version that merely brings a new translation changes nothing. A changed field with a
    \c changeMessage gives that message as Field::changeMessage() makes it, translated through
    the new version with \c %@ replaced by the new value as displayed for the user's locale
    (isIssuerMessage() is \c true); one without gives a plain notice such as
    <tt>Gate: B12 → B14</tt>. Added and removed fields give <tt>Added …</tt> and <tt>Removed …</tt>.

    <b>The pass itself.</b> Becoming voided or valid again, a new expiration date, new relevant
    dates (\c relevantDate or \c relevantDates), a new barcode message and new relevant locations
    each give one notice, with the English message of the table below.

    | kind() | message() | oldValue(), newValue() |
    |---|---|---|
    | FieldChanged | the issuer's change message, or <tt>Label: old → new</tt> | the value as displayed |
    | FieldAdded | <tt>Added Label: value</tt> | empty, the value |
    | FieldRemoved | <tt>Removed Label: value</tt> | the value, empty |
    | VoidedChanged | <tt>The pass was voided</tt>, <tt>The pass is valid again</tt> | empty |
    | ExpirationDateChanged | <tt>Expiration date: old → new</tt> | the dates as displayed |
    | RelevantDatesChanged | <tt>Relevant dates: old → new</tt> | the dates as displayed, comma-separated |
    | BarcodeMessageChanged | <tt>The barcode changed</tt> | the barcodes' messages |
    | LocationsChanged | <tt>The relevant places changed</tt> | the numbers of places |

    Notices come in this order: the fields of the new version that changed or were added, in the
    order of Pass::fields(), then the removed ones, then the changes of the pass in the order of
    the table. A notice keeps only texts: it stays valid after both passes are gone.

    ChangeNotice is a value: copies share their data, which never changes. QML reads it through
    the properties below.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `kind` | Kind | kind() |
    | `key` | QString | key() |
    | `label` | QString | label() |
    | `oldValue` | QString | oldValue() |
    | `newValue` | QString | newValue() |
    | `message` | QString | message() |
    | `isIssuerMessage` | bool | isIssuerMessage() |
*/

/*!
    \enum ChangeNotice::Kind
    What changed.

    \var Ticova::ChangeNotice::FieldChanged
    The label, value or currency of a field.
    \var Ticova::ChangeNotice::FieldAdded
    A field with a key that the old version does not have.
    \var Ticova::ChangeNotice::FieldRemoved
    A field whose key the new version no longer has.
    \var Ticova::ChangeNotice::VoidedChanged
    The pass was voided, or is valid again.
    \var Ticova::ChangeNotice::ExpirationDateChanged
    The expiration date.
    \var Ticova::ChangeNotice::RelevantDatesChanged
    The dates at which the pass is relevant.
    \var Ticova::ChangeNotice::BarcodeMessageChanged
    The message that a barcode of the pass encodes.
    \var Ticova::ChangeNotice::LocationsChanged
    The places at which the pass is relevant.
*/

/*!
    Creates an empty notice: a FieldChanged notice with empty texts.
*/
ChangeNotice::ChangeNotice() = default;

/*!
    Copies \a other; the copies share their data.
*/
ChangeNotice::ChangeNotice(const ChangeNotice &other) = default;

/*!
    Moves \a other into a new notice; \a other becomes an empty notice.
*/
ChangeNotice::ChangeNotice(ChangeNotice &&other) noexcept = default;

/*!
    Makes this notice a copy of \a other.
*/
ChangeNotice &ChangeNotice::operator=(const ChangeNotice &other) = default;

/*!
    Moves \a other into this notice; \a other becomes an empty notice.
*/
ChangeNotice &ChangeNotice::operator=(ChangeNotice &&other) noexcept = default;

/*!
    Destroys the notice.
*/
ChangeNotice::~ChangeNotice() = default;

ChangeNotice::ChangeNotice(std::shared_ptr<const ChangeNoticePrivate> &&dd)
    : d(std::move(dd))
{
}

/*!
    Returns the changes from \a before to \a after, two versions of one pass, as described in the
    class overview; empty when they are the same, and when they are not versions of one pass (their
    passTypeIdentifier or serialNumber differ). Texts are those of the default locale at the
    moment of the call.
*/
QList<ChangeNotice> ChangeNotice::between(const Pass &before, const Pass &after)
{
    if (before.passTypeIdentifier() != after.passTypeIdentifier() || before.serialNumber() != after.serialNumber())
        return {};
    return fieldNotices(before, after) + passNotices(before, after);
}

/*!
    Returns what changed.
*/
ChangeNotice::Kind ChangeNotice::kind() const
{
    return (d ? *d : emptyNotice()).kind;
}

/*!
    Returns the key of the field that changed; empty for a change of the pass itself.
*/
QString ChangeNotice::key() const
{
    return (d ? *d : emptyNotice()).key;
}

/*!
    Returns the label of the field, translated: the new version's, or the old one's for a removed
    field; empty for a change of the pass itself.
*/
QString ChangeNotice::label() const
{
    return (d ? *d : emptyNotice()).label;
}

/*!
    Returns the value before the change as the user saw it (Field::valueDisplayString() of the old
    version); empty when there was none.
*/
QString ChangeNotice::oldValue() const
{
    return (d ? *d : emptyNotice()).oldValue;
}

/*!
    Returns the value after the change as the user sees it; empty when there is none.
*/
QString ChangeNotice::newValue() const
{
    return (d ? *d : emptyNotice()).newValue;
}

/*!
    Returns the line to show the user: the issuer's change message when the field has one, else
    the plain notice of the class overview.
*/
QString ChangeNotice::message() const
{
    return (d ? *d : emptyNotice()).message;
}

/*!
    Returns whether message() is the issuer's own \c changeMessage of the field.
*/
bool ChangeNotice::isIssuerMessage() const
{
    return (d ? *d : emptyNotice()).isIssuerMessage;
}

}
