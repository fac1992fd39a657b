// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>
#include <Ticova/passdetails.h>

#include <QColor>
#include <QLocale>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// An event ticket with \a members beside "eventTicket" (which holds \a style), and a German
// catalogue that translates "Doors".
std::unique_ptr<Pass> ticketWith(const QByteArray &members, const QByteArray &style = {})
{
    // The JSON is joined as text, so both arguments must be valid members without outer braces.
    // Style `"a": 1` and members `"b": 2` give {"eventTicket": {"a": 1}, "b": 2}.
    QByteArray json = "{\"eventTicket\": {" + style + "}";
    if (!members.isEmpty())
        json += ", " + members;
    // The comma above is added just for non-empty members, because JSON allows none before this
    // closing brace.
    json += '}';
    return std::unique_ptr<Pass>(
        Pass::fromData(passPackage(json, {TestZip::file(u"de.lproj/pass.strings"_s, "\"Doors\" = \"Einlass\";\n")})));
}

// Keeps the order of the fields and adds an empty string for a field without a label, so the
// length of the result is the number of fields.
QStringList labels(const QList<Field> &fields)
{
    QStringList result;
    for (const Field &field : fields)
        result.append(field.label());
    return result;
}

}

// Checks the further details of a pass that PassDetails::of() gives access to. Most tests build an
// event ticket with ticketWith() and compare getters or meta-object properties; "Doors" serves as
// the probe for translation, turning into "Einlass" where a text is looked up in the catalogue and
// staying as it is elsewhere.
class TestPassDetails : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tickets carry a German catalogue alone, so without this locale "Doors" would stay
    // untranslated and the "Einlass" checks would fail.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }

    void links_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("https") << "bagPolicyURL"_ba
                               << "\"https://example.org/bags\""_ba << QUrl(u"https://example.org/bags"_s);
        // Blanks around the address are removed before it is judged, and plain http is accepted
        // beside https.
        QTest::newRow("http, blanks trimmed") << "transitProviderWebsiteURL"_ba
                                              << "\" http://example.org \""_ba << QUrl(u"http://example.org"_s);
        // An address with this scheme gives an empty QUrl and no entry in links(); the same goes
        // for the file address below.
        QTest::newRow("javascript dropped") << "sellURL"_ba
                                            << "\"javascript:alert(1)\""_ba << QUrl();
        QTest::newRow("file dropped") << "merchandiseURL"_ba
                                      << "\"file:///etc/passwd\""_ba << QUrl();
        // The scheme is accepted, but three slashes leave the host empty, and that is enough to
        // refuse the link.
        QTest::newRow("no host dropped") << "orderFoodURL"_ba
                                         << "\"https:///path\""_ba << QUrl();
        QTest::newRow("number dropped") << "transferURL"_ba
                                        << "42"_ba << QUrl();
        // The JSON holds the bare address; the mailto scheme is added on reading, so the result
        // can be opened like the other links.
        QTest::newRow("e-mail as mailto") << "contactVenueEmail"_ba
                                          << "\"tickets@example.org\""_ba << QUrl(u"mailto:tickets@example.org"_s);
        QTest::newRow("not an e-mail address") << "transitProviderEmail"_ba
                                               << "\"help at example\""_ba << QUrl();
        // In a mailto URL the part after "?" sets header fields, so this text would add a second
        // recipient. It is refused as a whole rather than cut at the question mark.
        QTest::newRow("e-mail with a header trick") << "contactVenueEmail"_ba
                                                    << "\"a@b.org?cc=c@d.org\""_ba << QUrl();
        // Blanks, brackets and the hyphen are removed while the leading plus stays: "+49 (7531)
        // 555-0199" becomes +4975315550199.
        QTest::newRow("phone as tel") << "contactVenuePhoneNumber"_ba
                                      << "\"+49 (7531) 555-0199\""_ba << QUrl(u"tel:+4975315550199"_s);
        QTest::newRow("phone with letters dropped") << "transitProviderPhoneNumber"_ba
                                                    << "\"call us\""_ba << QUrl();
        // The address itself would be accepted, but the key is not one that is looked for, so it
        // does not appear under links() either.
        QTest::newRow("unknown key ignored") << "lostPropertyURL"_ba
                                             << "\"https://example.org\""_ba << QUrl();
    }

    void links()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, json);
        QFETCH(QUrl, expected);
        // The json column brings its own quotes, which lets a row pass a bare number: key
        // transferURL and json 42 give "transferURL": 42.
        const auto pass = ticketWith('"' + key + "\": " + json);
        const PassDetails details = PassDetails::of(pass.get());
        QCOMPARE(details.link(QString::fromLatin1(key)), expected);
        // A refused value must be absent from links() too, not listed with an empty address.
        QCOMPARE(details.links().size(), expected.isEmpty() ? 0 : 1);
    }

    void additionalInfoFields_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<QStringList>("expected");
        // The trailing 5 is no object and is skipped, so the rows with this array expect a single
        // label.
        const QByteArray doors
            = "\"additionalInfoFields\": [{\"key\": \"d\", \"label\": \"Doors\", \"value\": \"19:00\"}, 5]";
        QTest::newRow("in the style's object, translated") << QByteArray() << doors << QStringList{u"Einlass"_s};
        QTest::newRow("at the top level") << doors << QByteArray() << QStringList{u"Einlass"_s};
        // The two places are not merged: once the style's object has the array, "Top" from the top
        // level does not appear.
        QTest::newRow("the style's own win")
            << QByteArray("\"additionalInfoFields\": [{\"key\": \"x\", \"label\": \"Top\"}]") << doors
            << QStringList{u"Einlass"_s};
        // A single field object is not taken for a list with one element.
        QTest::newRow("not an array") << QByteArray("\"additionalInfoFields\": {\"key\": \"x\"}") << QByteArray()
                                      << QStringList();
    }

    void additionalInfoFields()
    {
        QFETCH(QByteArray, members);
        QFETCH(QByteArray, style);
        QFETCH(QStringList, expected);
        const auto pass = ticketWith(members, style);
        QCOMPARE(labels(PassDetails::of(pass.get()).additionalInfoFields()), expected);
    }

    void upcomingPassInformation()
    {
        // A SHA-256 digest has 32 bytes, so 64 hexadecimal digits. Capitals are used to show that
        // the digest is returned in lower case.
        const QByteArray digest(64, 'A');
        // One entry carries a value for nearly every getter, mixed with wrong ones: a leading 7, a
        // text for "isActive", a javascript address and a second image whose address and digest
        // are both unusable.
        const auto pass = ticketWith(
            "\"upcomingPassInformation\": [7, {\"identifier\": \"late\", \"name\": \"Doors\", \"type\": \"event\", "
            "\"isActive\": \"yes\", \"dateInformation\": {\"date\": \"2027-07-09T23:15:00+02:00\", "
            "\"timeZone\": \"Europe/Berlin\", \"isAllDay\": true}, "
            "\"semantics\": {\"venueName\": \"Doors\"}, "
            "\"additionalInfoFields\": [{\"key\": \"a\", \"label\": \"Doors\"}], "
            "\"backFields\": [{\"key\": \"b\", \"label\": \"Entry\"}], "
            "\"URLs\": {\"parkingInformationURL\": \"https://example.org/p\", \"evil\": \"javascript:x\"}, "
            "\"images\": {\"headerImage\": {\"URLs\": [{\"URL\": \"https://example.org/h.png\", \"SHA256\": \""
            + digest
            + "\", \"scale\": 2}, {\"URL\": \"ftp://example.org/h.png\", \"SHA256\": \"abc\"}]}, "
              "\"venueMap\": {\"reuseExisting\": true}}}]");
        const QList<UpcomingPassInformation> entries = PassDetails::of(pass.get()).upcomingPassInformation();
        // The leading 7 is dropped and takes no place in the list. The check also guards
        // constFirst(), which needs a list that is not empty.
        QCOMPARE(entries.size(), 1);
        const UpcomingPassInformation entry = entries.constFirst();
        QCOMPARE(entry.identifier(), u"late"_s);
        QCOMPARE(entry.name(), u"Einlass"_s);
        QCOMPARE(entry.type(), u"event"_s);
        QVERIFY(!entry.isActive()); // a text is no JSON boolean
        // 23:15 at +02:00 is 21:15 in UTC. QDateTime compares points in time, so the offset in
        // which the date is kept does not matter here.
        QCOMPARE(entry.dateInformation().date(), QDateTime(QDate(2027, 7, 9), QTime(21, 15), Qt::UTC));
        QCOMPARE(entry.dateInformation().timeZone(), u"Europe/Berlin"_s);
        QVERIFY(entry.dateInformation().isAllDay());
        // Texts inside the semantics go through the catalogue as well.
        QCOMPARE(entry.semantics().venueName(), u"Einlass"_s);
        QCOMPARE(labels(entry.additionalInfoFields()), QStringList{u"Einlass"_s});
        QCOMPARE(labels(entry.backFields()), QStringList{u"Entry"_s});
        // Just the usable link is left; "evil" is missing from the map instead of standing there
        // with an empty address.
        QCOMPARE(entry.urls(),
                 (QVariantMap{
                     {u"parkingInformationURL"_s, QUrl(u"https://example.org/p"_s)}
        }));

        const QList<RemoteImage> images = entry.images();
        // Each element under "URLs" gives one image, so "headerImage" gives two. "venueMap" adds a
        // third, although it has no address at all.
        QCOMPARE(images.size(), 3);
        QCOMPARE(images.at(0).name(), u"headerImage"_s);
        QCOMPARE(images.at(0).url(), QUrl(u"https://example.org/h.png"_s));
        QCOMPARE(images.at(0).sha256(), QString::fromLatin1(digest.toLower()));
        QCOMPARE(images.at(0).scale(), 2);
        // The ftp address and the three-digit digest are each read as empty, but the image itself
        // keeps its place in the list.
        QVERIFY(images.at(1).url().isEmpty());
        QVERIFY(images.at(1).sha256().isEmpty());
        QCOMPARE(images.at(2).name(), u"venueMap"_s);
        QVERIFY(images.at(2).reuseExisting());
        QVERIFY(images.at(2).url().isEmpty());
    }

    void scalars()
    {
        // Good and bad values share one ticket, so each getter must pick out its own without being
        // disturbed by the others.
        const auto pass = ticketWith(
            "\"eventLogoText\": \"Doors\", \"footerBackgroundColor\": \"rgb(46, 196, 182)\", "
            "\"suppressHeaderDarkening\": true, \"useAutomaticColors\": true, \"nfc\": {\"message\": \"N-1\"}, "
            "\"appLaunchURL\": \"myapp://ticket?id=7\", \"associatedStoreIdentifiers\": [375380948, -1, 2.5, \"9\"], "
            "\"sharingProhibited\": true, \"userInfo\": {\"tier\": \"gold\"}, "
            "\"beacons\": [{\"proximityUUID\": \"B7FA1C44-B5B2-436D-AD33-C26651C498BB\", \"major\": 7, "
            "\"minor\": 70000, \"relevantText\": \"Doors\"}, \"x\"]");
        const PassDetails details = PassDetails::of(pass.get());
        QCOMPARE(details.eventLogoText(), u"Einlass"_s);
        QVERIFY(details.hasFooterBackgroundColor());
        QCOMPARE(details.footerBackgroundColor(), QColor(46, 196, 182));
        QVERIFY(details.suppressHeaderDarkening());
        QVERIFY(details.useAutomaticColors());
        QVERIFY(details.hasNfc());
        QCOMPARE(details.nfcMessage(), u"N-1"_s);
        // An app's own scheme is accepted here, unlike in links(), as opening the app is the
        // purpose of this address.
        QCOMPARE(details.appLaunchUrl(), QUrl(u"myapp://ticket?id=7"_s));
        // Identifiers have to be positive whole numbers: -1, 2.5 and the text "9" are left out,
        // and the valid one is kept.
        QCOMPARE(details.associatedStoreIdentifiers(), QList<qint64>{375380948});
        QVERIFY(details.sharingProhibited());
        QCOMPARE(details.userInfo().value("tier"_L1).toString(), u"gold"_s);
        // The text "x" is no object and is dropped from the list.
        QCOMPARE(details.beacons().size(), 1);
        const Beacon beacon = details.beacons().constFirst();
        QCOMPARE(beacon.major(), 7);
        // A minor number has 16 bits, so 65535 is the largest; 70000 reads as -1 and is not cut
        // down to its low bits.
        QCOMPARE(beacon.minor(), -1);
        QCOMPARE(beacon.relevantText(), u"Doors"_s); // beacon texts, like locations', are not translated
    }

    // The wrong JSON type reads as absent, and a pass without the keys has none of it.
    void wrongTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("numbers") << "7"_ba;
        QTest::newRow("texts") << "\"true\""_ba;
        QTest::newRow("arrays") << "[1]"_ba;
    }

    void wrongTypes()
    {
        QFETCH(QByteArray, json);
        QByteArray members;
        // Gives the same value to all the keys in one ticket, so the row "numbers" loads
        // "eventLogoText": 7, "footerBackgroundColor": 7 and so on.
        for (const char *key : {"eventLogoText", "footerBackgroundColor", "suppressHeaderDarkening",
                                "useAutomaticColors", "nfc", "appLaunchURL", "associatedStoreIdentifiers",
                                "sharingProhibited", "userInfo", "beacons", "upcomingPassInformation"}) {
            // In the row "missing" nothing is added, which leaves a ticket with an empty style
            // object and no further members.
            if (!json.isEmpty())
                members += (members.isEmpty() ? "\"" : ", \"") + QByteArray(key) + "\": " + json;
        }
        const auto pass = ticketWith(members);
        const PassDetails details = PassDetails::of(pass.get());
        // A text is the right type for this key, so the row "texts" has to be left out here.
        if (json != "\"true\"")
            QVERIFY(details.eventLogoText().isEmpty());
        // In the row "texts" the type is right but "true" is no colour, so the value must count as
        // missing and not as some default colour.
        QVERIFY(!details.hasFooterBackgroundColor());
        QVERIFY(!details.suppressHeaderDarkening());
        QVERIFY(!details.useAutomaticColors());
        QVERIFY(!details.hasNfc());
        QVERIFY(details.nfcMessage().isEmpty());
        QVERIFY(details.appLaunchUrl().isEmpty());
        // The array [1] is well formed for this key and holds a valid identifier, so that row may
        // give a result.
        QVERIFY(details.associatedStoreIdentifiers().isEmpty() || json == "[1]");
        QVERIFY(!details.sharingProhibited());
        QVERIFY(details.userInfo().isEmpty());
        // In the row "arrays" the outer type fits, but its element 1 is no object, so no beacon
        // comes out of it; upcoming passes are read likewise.
        QVERIFY(details.beacons().isEmpty());
        QVERIFY(details.upcomingPassInformation().isEmpty());
        QVERIFY(details.links().isEmpty());
    }

    // Keys read through the meta-object, as QML reads them, with right and wrong JSON types.
    void keysByProperty_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QVariant>("expected");

        const QByteArray key = "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgADwKMBv29ByaSLiGF0FctuyB+Hs2oZ1kDIYhTVllPexNE=";
        // The key is handed on as text, character for character.
        QTest::newRow("NFC key") << "nfcEncryptionPublicKey"_ba
                                 << "\"nfc\": {\"message\": \"m\", \"encryptionPublicKey\": \"" + key + "\"}"
                                 << QVariant(QString::fromLatin1(key));
        QTest::newRow("NFC key as a number") << "nfcEncryptionPublicKey"_ba
                                             << "\"nfc\": {\"encryptionPublicKey\": 7}"_ba << QVariant(QString());
        QTest::newRow("NFC authentication") << "nfcRequiresAuthentication"_ba
                                            << "\"nfc\": {\"requiresAuthentication\": true}"_ba << QVariant(true);
        // The text "true" is not converted, so authentication counts as not required.
        QTest::newRow("NFC authentication as a text")
            << "nfcRequiresAuthentication"_ba << "\"nfc\": {\"requiresAuthentication\": \"true\"}"_ba
            << QVariant(false);
        // Zero is left out together with the text and the fraction, which puts the lowest valid
        // identifier at 1.
        QTest::newRow("auxiliary store identifiers")
            << "auxiliaryStoreIdentifiers"_ba << "\"auxiliaryStoreIdentifiers\": [284882215, 0, \"7\", 1.5]"_ba
            << QVariant::fromValue(QList<qint64>{284882215});
        // A bare number is not taken for a list with one element. fromValue() is needed because
        // QVariant has no constructor for this list type.
        QTest::newRow("auxiliary store identifiers as a number")
            << "auxiliaryStoreIdentifiers"_ba << "\"auxiliaryStoreIdentifiers\": 284882215"_ba
            << QVariant::fromValue(QList<qint64>{});
        QTest::newRow("strip colour") << "stripColor"_ba << "\"stripColor\": \"rgb(10, 20, 30)\""_ba
                                      << QVariant(QColor(10, 20, 30));
        // Asks the "has" property, since an invalid colour must be told apart from one that was
        // set.
        QTest::newRow("strip colour as an array") << "hasStripColor"_ba << "\"stripColor\": [10, 20, 30]"_ba
                                                  << QVariant(false);
        QTest::newRow("strip shine") << "suppressStripShine"_ba << "\"suppressStripShine\": true"_ba << QVariant(true);
        // The number 1 does not stand for true; a JSON boolean is required.
        QTest::newRow("strip shine as a number") << "suppressStripShine"_ba << "\"suppressStripShine\": 1"_ba
                                                 << QVariant(false);

        // Shared by the rows below, each of which reads a different part of the same object or
        // combines it with another key.
        const QByteArray sharing = "\"sharing\": {\"method\": \"PKPassSharingMethodURL\", "
                                   "\"url\": \"https://example.org/share\", \"text\": \"Doors\"}";
        QTest::newRow("sharing method") << "sharingMethod"_ba << sharing << QVariant(u"PKPassSharingMethodURL"_s);
        QTest::newRow("sharing address") << "sharingUrl"_ba << sharing << QVariant(QUrl(u"https://example.org/share"_s));
        QTest::newRow("sharing text, translated") << "sharingText"_ba << sharing << QVariant(u"Einlass"_s);
        QTest::newRow("sharing allowed") << "isSharingAllowed"_ba << sharing << QVariant(true);
        // Sharing is allowed by default; it takes an explicit statement in the pass to turn it
        // off.
        QTest::newRow("no sharing said: allowed") << "isSharingAllowed"_ba << QByteArray() << QVariant(true);
        QTest::newRow("sharing disabled") << "isSharingAllowed"_ba
                                          << "\"sharing\": {\"method\": \"PKPassSharingMethodDisabled\"}"_ba
                                          << QVariant(false);
        // Either key is enough to forbid sharing: the method in "sharing" allows it, but
        // "sharingProhibited" at the top level prevails.
        QTest::newRow("sharing prohibited") << "isSharingAllowed"_ba << sharing + ", \"sharingProhibited\": true"
                                            << QVariant(false);
        // The sharing address is held to a check on its scheme as the links are, and gives an
        // empty QUrl here.
        QTest::newRow("sharing address of another scheme")
            << "sharingUrl"_ba << "\"sharing\": {\"url\": \"javascript:alert(1)\"}"_ba << QVariant(QUrl());
        QTest::newRow("sharing as an array") << "sharingMethod"_ba << "\"sharing\": [\"PKPassSharingMethodURL\"]"_ba
                                             << QVariant(QString());
    }

    void keysByProperty()
    {
        QFETCH(QByteArray, property);
        QFETCH(QByteArray, members);
        QFETCH(QVariant, expected);
        const auto pass = ticketWith(members);
        QVERIFY(pass);
        const PassDetails details = PassDetails::of(pass.get());
        const QMetaObject &meta = PassDetails::staticMetaObject;
        const int index = meta.indexOfProperty(property.constData());
        // Comes before the index is used: a property that is not declared gives -1, and the
        // message then names it.
        QVERIFY2(index >= 0, property.constData());
        // PassDetails is read as a gadget, that is by address and without a QObject. The expected
        // QVariant holds the property's own type, such as QColor or QUrl.
        QCOMPARE(meta.property(index).readOnGadget(&details), expected);
    }

    // An upcoming event's contacts become links as the same keys at the top level do.
    void upcomingContactsAndApps()
    {
        // The first entry mixes good contacts with one that is no address; the second has an
        // object where the list of identifiers belongs.
        const auto pass = ticketWith(
            "\"upcomingPassInformation\": [{\"identifier\": \"e\", \"URLs\": {"
            "\"contactVenueEmail\": \"tickets@example.org\", \"contactVenuePhoneNumber\": \"+49 30 555 0199\", "
            "\"transitProviderEmail\": \"not an address\", \"merchandiseURL\": \"https://example.org/m\"}, "
            "\"auxiliaryStoreIdentifiers\": [375380948, \"x\"]}, "
            "{\"identifier\": \"f\", \"auxiliaryStoreIdentifiers\": {\"id\": 1}}]");
        const QList<UpcomingPassInformation> entries = PassDetails::of(pass.get()).upcomingPassInformation();
        QCOMPARE(entries.size(), 2);
        // The bad e-mail address is missing from the map, while the phone number loses its blanks:
        // "+49 30 555 0199" gives tel:+49305550199.
        QCOMPARE(entries.at(0).urls(),
                 (QVariantMap{
                     {u"contactVenueEmail"_s, QUrl(u"mailto:tickets@example.org"_s)},
                     {u"contactVenuePhoneNumber"_s, QUrl(u"tel:+49305550199"_s)},
                     {u"merchandiseURL"_s, QUrl(u"https://example.org/m"_s)},
        }));
        QCOMPARE(entries.at(0).auxiliaryStoreIdentifiers(), QList<qint64>{375380948});
        // The wrong type empties this one list; the entry itself remains, as the count of two
        // above shows.
        QVERIFY(entries.at(1).auxiliaryStoreIdentifiers().isEmpty());
    }

    void outlivingThePass()
    {
        // Declared outside the block so that it is still there when the pass is destroyed at the
        // closing brace.
        PassDetails details;
        {
            const auto pass = ticketWith("\"eventLogoText\": \"Doors\", \"bagPolicyURL\": \"https://example.org\"",
                                         "\"additionalInfoFields\": [{\"key\": \"d\", \"label\": \"Doors\"}]");
            details = PassDetails::of(pass.get());
        }
        // Translated texts are looked up through the pass when they are asked for, so they are
        // empty once it is gone.
        QVERIFY(details.eventLogoText().isEmpty());
        // The field itself is still listed and just its label is empty, hence a list with one
        // empty string and not an empty list.
        QCOMPARE(labels(details.additionalInfoFields()), QStringList{QString()});
        // A link needs no translation and remains readable without the pass.
        QCOMPARE(details.link(u"bagPolicyURL"_s), QUrl(u"https://example.org"_s));
        // A null pass is accepted and gives details without content, as does the default
        // constructor below, so callers need no check of their own.
        QVERIFY(PassDetails::of(nullptr).links().isEmpty());
        QVERIFY(PassDetails().additionalInfoFields().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPassDetails)
#include "tst_passdetails.moc"
