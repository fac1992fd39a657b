// SPDX-License-Identifier: MIT
// What show prints of a pass's meaning: its semantic tags, relevance windows, additional info
// fields, upcoming events and further details. A date for which the pass names a zone (an
// airport's, a station's, an event's) is shown in that zone, as the card shows it.
#include "semantics.h"
#include "describe.h"

#include <Ticova/fieldformatter.h>
#include <Ticova/pass.h>
#include <Ticova/passdetails.h>
#include <Ticova/relevance.h>
#include <Ticova/semantictags.h>

#include <QColor>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "semantics".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(semantics)
};

}

namespace {

// Declared ahead because jsonOf() and gadgetJson() call each other for nested values.
QJsonValue jsonOf(const QVariant &value, const QString &timeZone);

// A nested value's date is meant in the zone that the value itself names ("timeZone"), if any.
// A value of the holder's own type (a name's phonetic form, itself a name) is written one level
// deep, and as null when it has nothing, for it always has a value of that type in turn.
QJsonObject gadgetJson(const QMetaObject *meta, const void *gadget, bool withOwnType = true)
{
    // The zone is looked up before the loop, so dates listed ahead of "timeZone" get it too.
    // Without such a property, or with an empty one, the dates are converted with an empty zone
    // name.
    const int zoneIndex = meta->indexOfProperty("timeZone");
    const QString zone = zoneIndex >= 0 ? meta->property(zoneIndex).readOnGadget(gadget).toString() : QString();
    QJsonObject object;
    // Starting at the offset leaves out properties inherited from a base gadget.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Plain types such as strings have no meta object of their own, so they differ from meta
        // and take this path.
        if (property.metaType().metaObject() != meta) {
            object.insert(QLatin1String(property.name()), jsonOf(property.readOnGadget(gadget), zone));
            continue;
        }
        // The inner call below passes false, so it drops its own property of this type; that is
        // what ends the recursion after one level.
        if (!withOwnType)
            continue;
        const QVariant inner = property.readOnGadget(gadget);
        const QJsonObject innerJson = gadgetJson(meta, inner.constData(), false);
        // A member counts as nothing when it is null or an empty array. A false flag or a zero is
        // content and keeps the object. A phonetic form made only of empty strings has nothing but
        // null members, as jsonOf() turns "" into null, and so becomes null itself.
        const bool empty = std::all_of(innerJson.begin(), innerJson.end(), [](const QJsonValue &member) {
            return member.isNull() || (member.isArray() && member.toArray().isEmpty());
        });
        object.insert(QLatin1String(property.name()), empty ? QJsonValue() : QJsonValue(innerJson));
    }
    return object;
}

// Turns one property value into JSON. The switch takes the built-in types, then come places, other
// gadgets and sequences, and Qt's own conversion gets the rest. Empty strings and invalid dates or
// colours become null, so that a reader can tell a missing value from a real one.
QJsonValue jsonOf(const QVariant &value, const QString &timeZone)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty() ? QJsonValue() : QJsonValue(value.toString());
    case QMetaType::QDateTime: {
        // The conversion comes before the formatting, because the ISO text is written from the
        // zone the date then carries.
        const QDateTime date = Ticova::SemanticTags::inTimeZone(value.toDateTime(), timeZone);
        return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue();
    }
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        // JSON has no NaN, so a number that is not there is written as null.
        return std::isnan(value.toDouble()) ? QJsonValue() : QJsonValue(value.toDouble());
    case QMetaType::QStringList:
        // An empty list stays [] rather than null, which is why the emptiness test in gadgetJson()
        // looks for empty arrays as well.
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QColor: {
        const QColor color = value.value<QColor>();
        // name() has the form #rrggbb, so pure red is written as "#ff0000".
        return color.isValid() ? QJsonValue(color.name()) : QJsonValue();
    }
    case QMetaType::QUrl:
        return value.toUrl().isEmpty() ? QJsonValue() : QJsonValue(value.toUrl().toString());
    case QMetaType::QVariantMap:
        // Values inside a map follow Qt's own conversion, not the rules of this function.
        return QJsonObject::fromVariantMap(value.toMap());
    case QMetaType::QJsonObject:
        return value.toJsonObject();
    default:
        break;
    }
    // Places are handled ahead of the general gadget case, which would list their properties one
    // by one. A single missing coordinate makes the whole place null, since half a position is of
    // no use.
    if (value.metaType() == QMetaType::fromType<Ticova::Location>()) {
        const auto place = value.value<Ticova::Location>();
        if (std::isnan(place.latitude()) || std::isnan(place.longitude()))
            return QJsonValue();
        return QJsonObject{
            {u"latitude"_s,  place.latitude() },
            {u"longitude"_s, place.longitude()},
        };
    }
    // The flag matters: a pointer to a QObject or an enum can have a meta object too, but its data
    // is not a gadget that properties could be read from.
    if (const QMetaObject *meta = value.metaType().metaObject();
        meta && (value.metaType().flags() & QMetaType::IsGadget))
        return gadgetJson(meta, value.constData());
    // Elements inherit the zone given for the list, except that a gadget among them uses the zone
    // it names itself. Elements without a value stay in the array as null, so positions are kept.
    if (value.canConvert<QSequentialIterable>()) {
        QJsonArray array;
        for (const QVariant &element : value.value<QSequentialIterable>())
            array.append(jsonOf(element, timeZone));
        return array;
    }
    return QJsonValue::fromVariant(value);
}

// Every tag the pass writes: those the library knows as their typed (and translated) value, null
// when unreadable; the others as the pass writes them.
// A flag or a number of the wrong JSON type reads as false or 0, which show must not pass off as
// the pass's value.
bool scalarUnreadable(const Ticova::SemanticTags &tags, const QString &name, QMetaType type)
{
    // The raw JSON has to be asked because the typed value cannot tell a written false from a
    // string "true" that failed to read: both come out as false.
    const QJsonValue raw = tags.raw(name);
    if (type == QMetaType::fromType<bool>())
        return !raw.isBool();
    // JSON has one number type, so isDouble() holds for whole numbers too.
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<double>())
        return !raw.isDouble();
    // Other types need no look at the raw value: jsonOf() and textOf() already turn their empty or
    // invalid values into null or empty text.
    return false;
}

QJsonObject tagsJson(const Ticova::SemanticTags &tags)
{
    const QMetaObject &meta = Ticova::SemanticTags::staticMetaObject;
    QJsonObject object;
    for (const QString &name : tags.tagNames()) {
        // The Latin-1 form serves only for the lookup; the key written below is the name as the
        // pass has it.
        const int index = meta.indexOfProperty(name.toLatin1().constData());
        // The name isEmpty is kept from the typed path, so a tag that happens to be spelled so
        // shows what the pass wrote and not a property of the library's class. Known tags take
        // their zone per name, as a departure and an arrival can lie in different ones.
        if (index < 0 || name == "isEmpty"_L1)
            object.insert(name, tags.raw(name));
        else if (scalarUnreadable(tags, name, meta.property(index).metaType()))
            object.insert(name, QJsonValue());
        else
            object.insert(name, jsonOf(meta.property(index).readOnGadget(&tags), tags.timeZoneOf(name)));
    }
    return object;
}

// An invalid date would format as an empty string; null says plainly that there is none. The zone
// is left as the date carries it.
QJsonValue dateOrNull(const QDateTime &date)
{
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue();
}

// Each window with the date the issuer wrote for it, and the pass's own date: what a list shows.
QJsonObject relevanceJson(const Ticova::Relevance &relevance)
{
    QJsonArray windows;
    for (const Ticova::RelevanceWindow &window : relevance.windows()) {
        windows.append(QJsonObject{
            {u"start"_s, window.start().toString(Qt::ISODate)},
            {u"end"_s,   window.end().toString(Qt::ISODate)  },
            {u"date"_s,  dateOrNull(window.date())           },
        });
    }
    return QJsonObject{
        {u"windows"_s,         windows                     },
        {u"date"_s,            dateOrNull(relevance.date())},
        {u"fromSemantics"_s,   relevance.isFromSemantics() },
        {u"maximumDistance"_s, relevance.maximumDistance() },
    };
}

QJsonArray upcomingJson(const QList<Ticova::UpcomingPassInformation> &entries)
{
    QJsonArray array;
    for (const Ticova::UpcomingPassInformation &entry : entries) {
        // The generic object comes first because the inserts below replace members of the same
        // name: tags then appear only as far as the pass writes them, and fields have the same
        // shape as everywhere else in show --json.
        QJsonObject object = gadgetJson(&Ticova::UpcomingPassInformation::staticMetaObject, &entry);
        object.insert(u"semantics"_s, tagsJson(entry.semantics()));
        object.insert(u"additionalInfoFields"_s, fieldsJson(entry.additionalInfoFields()));
        object.insert(u"backFields"_s, fieldsJson(entry.backFields()));
        array.append(object);
    }
    return array;
}

QJsonObject detailsJson(const Ticova::PassDetails &details)
{
    QJsonObject object = gadgetJson(&Ticova::PassDetails::staticMetaObject, &details);
    // Two of these are members of their own in semanticsMembers(). The NFC values are gathered in
    // one object below, and the flags about colours only say whether a colour is set.
    for (const char *shown : {"additionalInfoFields", "upcomingPassInformation", "hasFooterBackgroundColor",
                              "hasStripColor", "hasNfc", "nfcMessage", "nfcEncryptionPublicKey",
                              "nfcRequiresAuthentication"})
        object.remove(QLatin1String(shown));
    // Without NFC the whole member is null. With NFC but no key, only the key is null: a message
    // "abc" gives message "abc", encryptionPublicKey null and the authentication flag as it is.
    const QString key = details.nfcEncryptionPublicKey();
    object.insert(u"nfc"_s,
                  details.hasNfc() ? QJsonValue(QJsonObject{
                      {u"message"_s, details.nfcMessage()},
                      {u"encryptionPublicKey"_s, key.isEmpty() ? QJsonValue() : QJsonValue(key)},
                      {u"requiresAuthentication"_s, details.nfcRequiresAuthentication()},
    })
                                   : QJsonValue());
    return object;
}

// ---- Text ----

QString textOf(const QVariant &value, const QString &timeZone);

// Joins the properties that have a value as "name value" pairs. With a = "x", b = false and c = 3
// the result is "a x, c 3"; a gadget with nothing to show gives an empty string, which callers can
// test for.
QString gadgetText(const QMetaObject *meta, const void *gadget)
{
    // Comparing meta objects proves the type, which makes the cast from a bare pointer valid.
    // Returning here also keeps the loop below from descending into a name's phonetic form, which
    // is a name in turn.
    if (meta == &Ticova::PersonName::staticMetaObject)
        return static_cast<const Ticova::PersonName *>(gadget)->fullName();
    // An amount that is not set gives empty text, so no sum of zero is printed for it.
    if (meta == &Ticova::CurrencyAmount::staticMetaObject) {
        const auto *money = static_cast<const Ticova::CurrencyAmount *>(gadget);
        return money->hasAmount() ? Ticova::FieldFormatter().formatMoney(money->amount(), money->currencyCode())
                                  : QString();
    }
    const int zoneIndex = meta->indexOfProperty("timeZone");
    const QString zone = zoneIndex >= 0 ? meta->property(zoneIndex).readOnGadget(gadget).toString() : QString();
    QStringList parts;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.readOnGadget(gadget);
        // A false flag is left out among the parts, where "no" would be noise; a flag that is
        // itself a tag goes straight to textOf() and does print "no".
        if (value.typeId() == QMetaType::Bool && !value.toBool())
            continue;
        const QString text = textOf(value, zone);
        // The zone has already done its work on the dates beside it and is not printed as a part.
        if (!text.isEmpty() && QLatin1String(property.name()) != "timeZone"_L1)
            parts.append(QLatin1String(property.name()) + u' ' + text);
    }
    return parts.join(u", "_s);
}

// The readable counterpart of jsonOf(): text follows the user's locale and translation, and where
// JSON has null this mostly returns an empty string.
QString textOf(const QVariant &value, const QString &timeZone)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dateLine(Ticova::SemanticTags::inTimeZone(value.toDateTime(), timeZone));
    case QMetaType::Bool:
        return value.toBool() ? Words::tr("yes") : Words::tr("no");
    case QMetaType::Double:
        return std::isnan(value.toDouble()) ? QString() : QLocale().toString(value.toDouble());
    case QMetaType::QStringList:
        return value.toStringList().join(u", "_s);
    case QMetaType::QColor:
        return value.value<QColor>().isValid() ? value.value<QColor>().name() : QString();
    default:
        break;
    }
    if (const QMetaObject *meta = value.metaType().metaObject();
        meta && (value.metaType().flags() & QMetaType::IsGadget)) {
        // Four decimals are always written, latitude first: 52.52 and 13.405 read "52.5200,
        // 13.4050" in an English locale.
        if (meta == &Ticova::Location::staticMetaObject) {
            const auto *place = static_cast<const Ticova::Location *>(value.constData());
            if (std::isnan(place->latitude()) || std::isnan(place->longitude()))
                return {};
            return QLocale().toString(place->latitude(), 'f', 4) + u", "_s
                + QLocale().toString(place->longitude(), 'f', 4);
        }
        return gadgetText(meta, value.constData());
    }
    // Strings are kept out because Qt can treat one as a sequence, which would print it character
    // by character.
    if (value.canConvert<QSequentialIterable>() && value.typeId() != QMetaType::QString) {
        QStringList parts;
        for (const QVariant &element : value.value<QSequentialIterable>())
            parts.append(textOf(element, timeZone));
        // Elements without text are dropped so that no bare separators remain. The semicolon keeps
        // elements apart, as a gadget's own parts are already joined by commas.
        parts.removeAll(QString());
        return parts.join(u"; "_s);
    }
    // Integers and URLs have no case above and get their text here.
    return value.toString();
}

void addTags(QString &out, const Ticova::SemanticTags &tags, qsizetype indent)
{
    const QMetaObject &meta = Ticova::SemanticTags::staticMetaObject;
    for (const QString &name : tags.tagNames()) {
        const int index = meta.indexOfProperty(name.toLatin1().constData());
        QString text;
        // QJsonDocument takes only an array or an object at the top, so the value is wrapped in an
        // array and the brackets are cut off again: 5 becomes [5] and then 5, and a string keeps
        // its quotes. The compact form matters, as the indented one would leave line breaks
        // behind.
        if (index < 0 || name == "isEmpty"_L1)
            text = QString::fromUtf8(
                QJsonDocument(QJsonArray{tags.raw(name)}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
        else if (!scalarUnreadable(tags, name, meta.property(index).metaType()))
            text = textOf(meta.property(index).readOnGadget(&tags), tags.timeZoneOf(name));
        // Text is still empty here when a flag or number had the wrong JSON type or textOf() found
        // nothing. The tag then keeps its line, marked as unreadable, so that the reader knows the
        // pass has it.
        out += QString(indent, u' ') + name + u": "_s + (text.isEmpty() ? Words::tr("(unreadable)") : text) + u'\n';
    }
}

QString upcomingText(const QList<Ticova::UpcomingPassInformation> &entries)
{
    QString out;
    for (const Ticova::UpcomingPassInformation &entry : entries) {
        // Gathers what goes in the brackets after the name: identifier, type and, for an active
        // entry, the word for it. Blank parts are removed before joining, so a missing type gives
        // "(id, active)" without a doubled comma.
        QStringList about{entry.identifier(), entry.type()};
        if (entry.isActive())
            about.append(Words::tr("active"));
        about.removeAll(QString());
        out += u"  "_s + entry.name() + u" ("_s + about.join(u", "_s) + u")\n"_s;
        // Nothing at this level names a zone, so an empty one is passed; if the value names its
        // own, gadgetText() finds it there.
        const QString when = textOf(QVariant::fromValue(entry.dateInformation()), {});
        if (!when.isEmpty())
            out += u"    "_s + when + u'\n';
        addTags(out, entry.semantics(), 4);
        // Joining the lists puts the additional info fields ahead of the back fields, under one
        // indent and without headings.
        for (const Ticova::Field &field : entry.additionalInfoFields() + entry.backFields())
            out += u"    "_s + field.label() + u": "_s + Ticova::FieldFormatter().format(field) + u'\n';
        const QVariantMap urls = entry.urls();
        // A QVariantMap is ordered by key, so these lines come in a stable order whatever order
        // the pass used.
        for (auto it = urls.cbegin(); it != urls.cend(); ++it)
            out += u"    "_s + it.key() + u": "_s + it.value().toUrl().toString() + u'\n';
        for (const Ticova::RemoteImage &image : entry.images()) {
            // The digest is printed only behind a URL; an image without one is described as the
            // pass's own.
            const QString digest = image.sha256().isEmpty() ? QString() : u" (SHA-256 "_s + image.sha256() + u')';
            const QString source
                = image.url().isEmpty() ? Words::tr("the pass's own") : image.url().toString() + digest;
            out += u"    "_s + image.name() + u": "_s + source + u'\n';
        }
    }
    return out;
}

QString detailsText(const Ticova::PassDetails &details)
{
    QString out;
    // Empty values print nothing, so the calls below can pass an empty string for whatever the
    // pass lacks instead of each testing for it.
    const auto line = [&out](const QString &label, const QString &value) {
        if (!value.isEmpty())
            out += u"  "_s + label + u": "_s + value + u'\n';
    };
    line(Words::tr("Event logo text"), details.eventLogoText());
    line(Words::tr("Footer colour"),
         details.hasFooterBackgroundColor() ? details.footerBackgroundColor().name() : QString());
    // An NFC entry without a message still gets a line, with "yes" in place of the message.
    line(Words::tr("NFC"),
         details.hasNfc() ? (details.nfcMessage().isEmpty() ? Words::tr("yes") : details.nfcMessage()) : QString());
    line(Words::tr("App launch URL"), details.appLaunchUrl().toString());
    QStringList stores;
    for (const qint64 id : details.associatedStoreIdentifiers())
        stores.append(QString::number(id));
    line(Words::tr("Store apps"), stores.join(u", "_s));
    QStringList moreStores;
    for (const qint64 id : details.auxiliaryStoreIdentifiers())
        moreStores.append(QString::number(id));
    line(Words::tr("More store apps"), moreStores.join(u", "_s));
    // The prohibition is tested first and wins over the other flag. Where sharing is simply
    // allowed there is no line, as that needs no telling.
    line(Words::tr("Sharing"),
         details.sharingProhibited() ? Words::tr("prohibited")
                                     : (details.isSharingAllowed() ? QString() : Words::tr("disabled")));
    line(Words::tr("Sharing URL"), details.sharingUrl().toString());
    line(Words::tr("Sharing text"), details.sharingText());
    line(Words::tr("Strip colour"), details.hasStripColor() ? details.stripColor().name() : QString());
    // Several beacons give several lines with the same label.
    for (const Ticova::Beacon &beacon : details.beacons())
        line(Words::tr("Beacon"), textOf(QVariant::fromValue(beacon), {}));
    const QVariantMap links = details.links();
    // The label is the link's key as it stands, not a translated word.
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        line(it.key(), it.value().toUrl().toString());
    return out;
}

// The body must end with its own line break, as the helpers here write it; the empty line is put
// ahead of the heading. A section without a body leaves no trace, not even its heading.
void addSection(QString &out, const QString &heading, const QString &body)
{
    if (!body.isEmpty())
        out += u'\n' + heading + u'\n' + body;
}

}

QJsonObject semanticsMembers(const Ticova::Pass &pass)
{
    // Read once and used for three members: the info fields and upcoming events are lifted out to
    // the top level, and detailsJson() removes them from its own object so that they do not appear
    // twice.
    const Ticova::PassDetails details = Ticova::PassDetails::of(&pass);
    return QJsonObject{
        {u"semantics"_s,               tagsJson(Ticova::SemanticTags::of(&pass))      },
        {u"relevance"_s,               relevanceJson(Ticova::Relevance::of(&pass))    },
        {u"additionalInfoFields"_s,    fieldsJson(details.additionalInfoFields())     },
        {u"upcomingPassInformation"_s, upcomingJson(details.upcomingPassInformation())},
        {u"details"_s,                 detailsJson(details)                           },
    };
}

QString semanticsText(const Ticova::Pass &pass)
{
    const Ticova::PassDetails details = Ticova::PassDetails::of(&pass);
    QString out;
    // fieldsText() brings its own empty line and heading, so this section does not go through
    // addSection().
    out += fieldsText(Words::tr("Additional info fields"), details.additionalInfoFields());
    QString tags;
    addTags(tags, Ticova::SemanticTags::of(&pass), 2);
    addSection(out, Words::tr("Semantics"), tags);
    QString windows;
    for (const Ticova::RelevanceWindow &window : Ticova::Relevance::of(&pass).windows()) {
        windows += u"  "_s + dateLine(window.start()) + u" – "_s + dateLine(window.end());
        // The date the issuer wrote is added only when there is one; the JSON form has the member
        // in either case, as null when missing.
        if (window.date().isValid())
            windows += u' ' + Words::tr("(the pass's time: %1)").arg(dateLine(window.date()));
        windows += u'\n';
    }
    addSection(out, Words::tr("Relevant"), windows);
    addSection(out, Words::tr("Upcoming"), upcomingText(details.upcomingPassInformation()));
    addSection(out, Words::tr("More"), detailsText(details));
    return out;
}
