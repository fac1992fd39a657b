// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/pass.h>

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova;

namespace {

// Broken JSON and JSON that is no object both give an empty object here, so a typo in a row shows
// up as missing keys rather than as a parse error.
QJsonObject object(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Keeps order and repeats, and a field without a key adds an empty string, so the result also
// shows how many fields there are.
QStringList keysOf(const QList<Field> &fields)
{
    QStringList keys;
    for (const Field &field : fields)
        keys.append(field.key());
    return keys;
}

// The argument is pasted in as the value of "generic" and need not be an object, which
// malformedSections() uses to pass a plain string. The caller owns the pass and checks it for
// null.
std::unique_ptr<Pass> genericPass(const QString &generic)
{
    const QString json = uR"({"generic": )"_s + generic + u'}';
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(json.toUtf8())));
}

}

// Tests of single values build a Field straight from JSON and bind it to m_pass. Tests of
// translation, sections, rows and lookup load a whole package, because they depend on the pass
// around the field.
class TestFields : public QObject
{
    Q_OBJECT

    Pass m_pass{Pass::Generic}; // no catalogue: every text reads as it stands
    // The direction found at the start, which cleanup() puts back.
    Qt::LayoutDirection m_direction = Qt::LeftToRight;

    // Bound to m_pass since a field without a pass returns no label, value or change message. As a
    // member, m_pass outlives the fields made here.
    Field field(const QString &json) const { return Field(object(json), &m_pass); }

private Q_SLOTS:
    void initTestCase()
    {
        // German formats differ from the C locale in digits, dates and currency placement.
        QLocale::setDefault(QLocale(u"de_DE"_s));
        m_direction = QGuiApplication::layoutDirection();
    }

    // alignment() changes the direction for the whole process. Without this reset a right-to-left
    // row would leak into later tests.
    void cleanup() { QGuiApplication::setLayoutDirection(m_direction); }

    void fieldsWithoutPassReadOnlyTheirDictionary()
    {
        // Uses right alignment and row 2 because those differ from the defaults, which proves that
        // the dictionary is read even with a null pass.
        const Field bare(object(uR"({"key": "k", "label": "L", "value": "<b>v</b>", "changeMessage": "%@",
                                     "currencyCode": "EUR", "row": 2, "textAlignment": "PKTextAlignmentRight"})"_s),
                         nullptr);
        QCOMPARE(bare.key(), u"k"_s);
        QCOMPARE(bare.currencyCode(), u"EUR"_s);
        QCOMPARE(bare.row(), 2);
        QCOMPARE(bare.textAlignment(), Qt::AlignRight);
        QCOMPARE(bare.label(), QString());
        QVERIFY(!bare.value().isValid());
        QCOMPARE(bare.valueDisplayString(), QString());
        QCOMPARE(bare.changeMessage(), QString());
        // The text has a tag, but without a pass there is no value to examine.
        QVERIFY(!bare.isRichText());
    }

    void emptyAndMovedFromFieldsReadEmpty()
    {
        Field source = field(uR"({"key": "k", "label": "L", "value": "v", "row": 1})"_s);
        // Taken before the move, to show that emptying the source leaves earlier copies intact.
        const Field copy = source;
        const Field target(std::move(source));
        QCOMPARE(target.key(), u"k"_s);
        QCOMPARE(copy.label(), u"L"_s);

        // The initializer list copies the moved-from field, so copying that state is tested along
        // with reading it.
        for (const Field &empty : {Field(), source}) {
            QCOMPARE(empty.key(), QString());
            QCOMPARE(empty.label(), QString());
            QVERIFY(!empty.value().isValid());
            QCOMPARE(empty.valueDisplayString(), QString());
            QCOMPARE(empty.currencyCode(), QString());
            QCOMPARE(empty.changeMessage(), QString());
            QCOMPARE(empty.textAlignment(), Qt::AlignLeft);
            QCOMPARE(empty.row(), 0);
            QVERIFY(!empty.isRichText());
        }

        // A moved-from field may be assigned to again and is then as good as new.
        source = target;
        QCOMPARE(source.key(), u"k"_s);
    }

    void value_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QVariant>("expected");

        // 3600 seconds are the +01:00 of the row below.
        const QDateTime departure(QDate(2024, 3, 5), QTime(14, 30), Qt::OffsetFromUTC, 3600);
        // value() keeps the blanks; they are trimmed in valueDisplayString().
        QTest::newRow("text keeps its blanks") << R"({"value": " B12 "})" << QVariant(u" B12 "_s);
        // ISO 8601 text becomes a QDateTime, while other notations such as "5.3.2024" remain text.
        QTest::newRow("ISO date-time") << R"({"value": "2024-03-05T14:30:00+01:00"})" << QVariant(departure);
        QTest::newRow("date-like text") << R"({"value": "5.3.2024"})" << QVariant(u"5.3.2024"_s);
        // JSON numbers arrive as double, so even 12 is expected as 12.0.
        QTest::newRow("integer is a double") << R"({"value": 12})" << QVariant(12.0);
        QTest::newRow("fraction") << R"({"value": -2.25})" << QVariant(-2.25);
        // attributedValue wins by being there, not by being usable: with null in it the result is
        // invalid, although "value" holds text.
        QTest::newRow("attributed wins") << R"({"attributedValue": "<b>A</b>", "value": "V"})"
                                         << QVariant(u"<b>A</b>"_s);
        QTest::newRow("attributed number") << R"({"attributedValue": 3, "value": "V"})" << QVariant(3.0);
        QTest::newRow("attributed null wins") << R"({"attributedValue": null, "value": "V"})" << QVariant();
        QTest::newRow("bool") << R"({"value": true})" << QVariant();
        QTest::newRow("array") << R"({"value": ["V"]})" << QVariant();
        QTest::newRow("object") << R"({"value": {"v": 1}})" << QVariant();
        QTest::newRow("absent") << R"({"label": "V"})" << QVariant();
    }

    void value()
    {
        QFETCH(QString, json);
        QFETCH(QVariant, expected);
        const QVariant value = field(json).value();
        // Compared first because QVariant treats numbers of different types as equal, so an int 12
        // would pass for the double 12.0.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }

    void displayString_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");

        // Picks up the German default set in initTestCase(), which runs before the data functions.
        const QLocale locale;
        // Numbers without a currency ignore the locale: no grouping in 1234, and a fraction gets
        // six decimals after a point.
        QTest::newRow("whole number") << R"({"value": 1234})" << u"1234"_s;
        QTest::newRow("negative") << R"({"value": -3})" << u"-3"_s;
        QTest::newRow("fraction") << R"({"value": 12.5})" << u"12.500000"_s;
        // 1e20 lies beyond the 64-bit integers, which end near 9.2e18, so a detour through one
        // would spoil the digits.
        QTest::newRow("beyond 64 bits") << R"({"value": 1e20})" << u"100000000000000000000"_s;
        // The code takes the place of the currency symbol, so the text shows EUR and not the euro
        // sign.
        QTest::newRow("currency") << R"({"value": 12.5, "currencyCode": "EUR"})"
                                  << locale.toCurrencyString(12.5, u"EUR"_s, -1);
        QTest::newRow("currency, whole") << R"({"value": 1234, "currencyCode": "JPY"})"
                                         << locale.toCurrencyString(1234.0, u"JPY"_s, -1);
        QTest::newRow("text trimmed") << R"({"value": "  B12\n"})" << u"B12"_s;
        QTest::newRow("no value") << R"({"value": null})" << QString();

        // Dates and times stay in the offset the pass gives them.
        const auto at = uR"("value": "2024-03-05T23:30:00-05:00")"_s;
        // The moment is chosen so that a conversion would show: 23:30 at -05:00 is already 04:30
        // on 6 March in UTC.
        const QDate date(2024, 3, 5);
        const QDateTime dateTime = QDateTime::fromString(u"2024-03-05T23:30:00-05:00"_s, Qt::ISODate);
        const QString shortDate = locale.toString(date, QLocale::ShortFormat);
        const QString longDate = locale.toString(date, QLocale::LongFormat);
        const QString shortTime = locale.toString(QTime(23, 30), QLocale::ShortFormat);
        // Each row extends the same value, so "styles" is either empty or starts with a comma.
        const auto row = [&at](const char *name, const QString &styles, const QString &expected) {
            QTest::newRow(name) << u'{' + at + styles + u'}' << expected;
        };
        // With neither style given, date and time both appear in the short format.
        row("no styles", {}, locale.toString(dateTime, QLocale::ShortFormat));
        // A date style without a time style drops the time. Full and long give the long date,
        // anything else the short one.
        row("full date alone", uR"(, "dateStyle": "PKDateStyleFull")"_s, longDate);
        row("long date alone", uR"(, "dateStyle": "PKDateStyleLong")"_s, longDate);
        row("medium date alone", uR"(, "dateStyle": "PKDateStyleMedium")"_s, shortDate);
        // Asking for no date still gives the short date when no time is shown either; otherwise
        // the field would be blank.
        row("no date, no time style", uR"(, "dateStyle": "PKDateStyleNone")"_s, shortDate);
        // Presence of the key counts here: null chooses no style but still suppresses the time.
        row("null date style alone", uR"(, "dateStyle": null)"_s, shortDate);
        row("no time", uR"(, "dateStyle": "PKDateStyleFull", "timeStyle": "PKDateStyleNone")"_s, longDate);
        row("no time, no date", uR"(, "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleNone")"_s, shortDate);
        row("no time alone", uR"(, "timeStyle": "PKDateStyleNone")"_s, shortDate);
        // When the time stands alone it is short, even if the full style is asked for.
        row("no date", uR"(, "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleFull")"_s, shortTime);
        row("long time alone", uR"(, "timeStyle": "PKDateStyleLong")"_s, shortTime);
        row("null time style alone", uR"(, "timeStyle": null)"_s, shortTime);
        // With both styles, the date style picks one format for the whole: full date and short
        // time give the long format, while short date and full time in the next row give the short
        // one.
        row("both styles", uR"(, "dateStyle": "PKDateStyleFull", "timeStyle": "PKDateStyleShort")"_s,
            locale.toString(dateTime, QLocale::LongFormat));
        row("both short", uR"(, "dateStyle": "PKDateStyleShort", "timeStyle": "PKDateStyleFull")"_s,
            locale.toString(dateTime, QLocale::ShortFormat));
    }

    void displayString()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(field(json).valueDisplayString(), expected);
    }

    void changeMessage_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");

        // Every %@ is replaced, not just the first.
        QTest::newRow("one") << R"({"value": "B12", "changeMessage": "Gate changed to %@."})"
                             << u"Gate changed to B12."_s;
        QTest::newRow("two") << R"({"value": "B12", "changeMessage": "%@, not %@"})" << u"B12, not B12"_s;
        // The display form is inserted, so 2.5 appears as 2.500000 and " B12 " loses its blanks.
        QTest::newRow("display form") << R"({"value": 2.5, "changeMessage": "Now %@"})" << u"Now 2.500000"_s;
        QTest::newRow("trimmed value") << R"({"value": " B12 ", "changeMessage": "Gate %@"})" << u"Gate B12"_s;
        QTest::newRow("no placeholder") << R"({"value": "B12", "changeMessage": "Gate changed"})" << u"Gate changed"_s;
        // No other percent sign is touched, so the text must not be run through a printf-like
        // formatter.
        QTest::newRow("other escapes") << R"({"value": "B12", "changeMessage": "%@ %s %d 50%"})" << u"B12 %s %d 50%"_s;
        // A field without a message gives an empty string; no wording is made up at this level.
        QTest::newRow("no message") << R"({"value": "B12"})" << QString();
    }

    void changeMessage()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(field(json).changeMessage(), expected);
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<Qt::Alignment>("expected");

        // Every text runs in both directions. The explicit alignments must not move, while the
        // natural one follows the reading direction.
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const Qt::Alignment natural = direction == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
            const auto row = [direction](const char *name, const char *json, Qt::Alignment expected) {
                QTest::addRow("%s, %s", name, direction == Qt::LeftToRight ? "ltr" : "rtl")
                    << QString::fromUtf8(json) << direction << expected;
            };
            row("left", R"({"textAlignment": "PKTextAlignmentLeft"})", Qt::AlignLeft);
            row("right", R"({"textAlignment": "PKTextAlignmentRight"})", Qt::AlignRight);
            row("center", R"({"textAlignment": "PKTextAlignmentCenter"})", Qt::AlignHCenter);
            row("natural", R"({"textAlignment": "PKTextAlignmentNatural"})", natural);
            // Keywords are matched by exact case, so this one is unknown and falls back to
            // natural, as do wrong types and a missing key.
            row("other case", R"({"textAlignment": "PKTextAlignmentright"})", natural);
            row("not text", R"({"textAlignment": 2})", natural);
            row("absent", R"({})", natural);
        }
    }

    void alignment()
    {
        QFETCH(QString, json);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(Qt::Alignment, expected);
        // Process-wide, and undone by cleanup().
        QGuiApplication::setLayoutDirection(direction);
        QCOMPARE(field(json).textAlignment(), expected);
        // Even a field with no data follows the direction; emptyAndMovedFromFieldsReadEmpty()
        // covers the left-to-right side.
        if (direction == Qt::RightToLeft)
            QCOMPARE(Field().textAlignment(), Qt::AlignRight);
    }

    void row_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("expected");

        QTest::newRow("integer") << R"({"row": 2})" << 2;
        // Negative rows are passed through unchanged; auxiliaryRows() shows what becomes of them.
        QTest::newRow("negative") << R"({"row": -2})" << -2;
        QTest::newRow("absent") << R"({})" << 0;
        // Anything that is not a whole number within int falls back to 0. 3000000000 is above
        // 2147483647 and so counts as 0 too.
        QTest::newRow("fraction") << R"({"row": 2.5})" << 0;
        QTest::newRow("text") << R"({"row": "2"})" << 0;
        QTest::newRow("beyond int") << R"({"row": 3000000000})" << 0;
    }

    void row()
    {
        QFETCH(QString, json);
        QFETCH(int, expected);
        QCOMPARE(field(json).row(), expected);
    }

    void richText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("expected");

        // A "<" counts as markup when a letter or "/" follows directly and at least one more
        // character comes after that.
        QTest::newRow("tag") << R"({"value": "<b>Hi</b>"})" << true;
        QTest::newRow("closing tag") << R"({"value": "</p>"})" << true;
        QTest::newRow("non-ASCII letter") << R"({"value": "<äx"})" << true;
        QTest::newRow("non-ASCII symbol") << R"({"value": "<©x"})" << false;
        QTest::newRow("less than") << R"({"value": "a < b"})" << false;
        // The first "<" is followed by a digit and settles the answer: neither the entity nor the
        // real tag behind it is looked at.
        QTest::newRow("first < decides") << R"({"value": "1 <2 &amp; <b>"})" << false;
        // One character after "<" is too few to decide on, so the check moves on to entities.
        // There is none here, whereas the next row has "&lt;" and becomes rich.
        QTest::newRow("< near the end") << R"({"value": "x <b"})" << false;
        QTest::newRow("< near the end, entity") << R"({"value": "&lt; <b"})" << true;
        QTest::newRow("entity") << R"({"value": "AT&amp;T"})" << true;
        QTest::newRow("loose ampersand") << R"({"value": "Tom & Jerry"})" << false;
        // The ";" may stand at most four characters past the "&": it does in "&amp;", but in
        // "&quot;" it is the fifth.
        QTest::newRow("; too far") << R"({"value": "&quot;"})" << false;
        // What lies between "&" and ";" is not examined. Here the ";" is the third character after
        // the "&", so plain text passes for an entity.
        QTest::newRow("; four after") << R"({"value": "a & b;"})" << true;
        QTest::newRow("trailing &") << R"({"value": "Tom &"})" << false;
        QTest::newRow("attributed markup") << R"({"attributedValue": "<a href='x'>x</a>", "value": "x"})" << true;
        // Only text can be rich; numbers and dates are not searched.
        QTest::newRow("number") << R"({"value": 1})" << false;
        QTest::newRow("date-time") << R"({"value": "2024-03-05T14:30:00Z"})" << false;
    }

    void richText()
    {
        QFETCH(QString, json);
        QFETCH(bool, expected);
        QCOMPARE(field(json).isRichText(), expected);
    }

    // Only texts meant for the reader go through the catalogue; keys and keywords never do.
    void translatedTexts()
    {
        // The last three entries are traps. They match a key, a currency code and an alignment
        // keyword used below, and would change the results if those were looked up.
        const QByteArray strings = R"("Departs" = "Abflug";
"DEPARTURE" = "2024-03-05T14:30:00+01:00";
"Moved to %@" = "%@: neue Zeit";
"GATE" = "<b>B12</b>";
"gate" = "wrong";
"EUR" = "USD";
"PKTextAlignmentCenter" = "PKTextAlignmentRight";
)";
        const QByteArray json = R"({"generic": {"primaryFields": [
            {"key": "departure", "label": "Departs", "value": "DEPARTURE", "changeMessage": "Moved to %@",
             "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort"},
            {"key": "gate", "value": "GATE", "textAlignment": "PKTextAlignmentCenter"},
            {"key": "price", "value": 12.5, "currencyCode": "EUR"}
        ]}})";
        // The default locale is German, so the de.lproj catalogue is the one that applies.
        const QByteArray package
            = TestZip().addFile(u"pass.json"_s, json).addFile(u"de.lproj/pass.strings"_s, strings).data();
        const std::unique_ptr<Pass> pass(Pass::fromData(package));
        QVERIFY(pass);

        // Kept in a variable because the references below point into the list.
        const QList<Field> fields = pass->primaryFields();
        QCOMPARE(fields.size(), 3);
        const Field &departure = fields.at(0);
        QCOMPARE(departure.label(), u"Abflug"_s);
        // Translation comes before the search for a date: "DEPARTURE" turns into ISO text, and
        // that into a QDateTime.
        QCOMPARE(departure.value().metaType(), QMetaType::fromType<QDateTime>());
        const QString time = QLocale().toString(QTime(14, 30), QLocale::ShortFormat);
        QCOMPARE(departure.valueDisplayString(), time);
        // The template is translated first and filled afterwards, which lets the German text move
        // the placeholder to the front: "14:30: neue Zeit".
        QCOMPARE(departure.changeMessage(), time + u": neue Zeit"_s);

        const Field &gate = fields.at(1);
        QCOMPARE(gate.key(), u"gate"_s);
        QCOMPARE(gate.value(), QVariant(u"<b>B12</b>"_s));
        QVERIFY(gate.isRichText());
        // Still centred, although the catalogue maps this keyword to the right-hand one.
        QCOMPARE(gate.textAlignment(), Qt::AlignHCenter);

        const Field &price = fields.at(2);
        QCOMPARE(price.currencyCode(), u"EUR"_s);
        QCOMPARE(price.valueDisplayString(), QLocale().toCurrencyString(12.5, u"EUR"_s, -1));
    }

    void sections()
    {
        // Sections are listed alphabetically, not in the order pass.json or the pass face shows them.
        const std::unique_ptr<Pass> pass(Pass::fromData(passPackage(R"({
            "primaryFields": [{"key": "top-level"}],
            "eventTicket": {
                "headerFields": [{"key": "h", "label": "Header"}],
                "primaryFields": [{"key": "p1"}, {"key": "p2"}],
                "secondaryFields": [{"key": "s"}],
                "auxiliaryFields": [{"key": "a"}],
                "backFields": [{"key": "b"}]
            }})")));
        QVERIFY(pass);
        QCOMPARE(keysOf(pass->headerFields()), QStringList{u"h"_s});
        // The primaryFields at the top level of pass.json are ignored; sections count only inside
        // the style object.
        QCOMPARE(keysOf(pass->primaryFields()), (QStringList{u"p1"_s, u"p2"_s}));
        QCOMPARE(keysOf(pass->secondaryFields()), QStringList{u"s"_s});
        QCOMPARE(keysOf(pass->auxiliaryFields()), QStringList{u"a"_s});
        QCOMPARE(keysOf(pass->backFields()), QStringList{u"b"_s});
        // Section names decide the order: auxiliary, back, header, primary, secondary. Within a
        // section the JSON order stays, hence p1 before p2.
        QCOMPARE(keysOf(pass->fields()), (QStringList{u"a"_s, u"b"_s, u"h"_s, u"p1"_s, u"p2"_s, u"s"_s}));
        QCOMPARE(pass->headerFields().at(0).label(), u"Header"_s); // only fields bound to their pass have labels
        // A QVariantMap sorts by key. With these keys the result happens to match the order of
        // fields().
        QCOMPARE(pass->fieldsVariantMap().keys(), (QStringList{u"a"_s, u"b"_s, u"h"_s, u"p1"_s, u"p2"_s, u"s"_s}));
    }

    void malformedSections()
    {
        const std::unique_ptr<Pass> pass = genericPass(uR"({
            "headerFields": {"key": "h"},
            "primaryFields": "p",
            "secondaryFields": [{"key": "s1", "row": 1}, 7, "s2", null, {"key": "s3"}]
        })"_s);
        QVERIFY(pass);
        // A section that is not an array reads as empty and does not make the pass fail to load.
        QVERIFY(pass->headerFields().isEmpty());
        QVERIFY(pass->primaryFields().isEmpty());
        QVERIFY(pass->backFields().isEmpty());
        // Entries that are not objects keep their place as empty fields, so the five entries give
        // five fields and the indexes still match the JSON.
        QCOMPARE(keysOf(pass->secondaryFields()), (QStringList{u"s1"_s, {}, {}, {}, u"s3"_s}));
        QCOMPARE(pass->secondaryFields().at(1).row(), 0);
        QVERIFY(!pass->secondaryFields().at(1).value().isValid());

        // Makes the style itself a string: {"generic": "generic"}.
        const std::unique_ptr<Pass> noObject = genericPass(uR"("generic")"_s);
        QVERIFY(noObject);
        QVERIFY(noObject->fields().isEmpty());
        // The row count never drops below 1, even without any auxiliary fields.
        QCOMPARE(noObject->auxiliaryFieldsRowCount(), 1);
    }

    void auxiliaryRows_data()
    {
        QTest::addColumn<QString>("auxiliary");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("rows"); // the keys per row, row 0 first, joined by ","
        QTest::addColumn<QStringList>("all");

        QTest::newRow("none") << QString() << 1 << QStringList{QString()} << QStringList();
        QTest::newRow("not an array") << uR"("auxiliaryFields": {"row": 3})"_s << 1 << QStringList{QString()}
                                      << QStringList();
        // A field without a row belongs to row 0, together with those that say 0.
        QTest::newRow("rows 0, 0, 1") << uR"("auxiliaryFields": [{"key": "a"}, {"key": "b", "row": 0},
                                                                  {"key": "c", "row": 1}])"_s
                                      << 2 << QStringList{u"a,b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // Within a row the JSON order is kept: a and c share row 1 although b stands between them.
        QTest::newRow("out of order") << uR"("auxiliaryFields": [{"key": "a", "row": 1}, {"key": "b"},
                                                                  {"key": "c", "row": 1}])"_s
                                      << 2 << QStringList{u"b"_s, u"a,c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // The count is the highest row plus one, here 3 + 1 = 4, and the unused rows 0 to 2 come
        // back empty.
        QTest::newRow("gap") << uR"("auxiliaryFields": [{"key": "a", "row": 3}])"_s << 4
                             << QStringList{{}, {}, {}, u"a"_s} << QStringList{u"a"_s};
        // A field in a negative row shows up in no row but is still part of the full list.
        QTest::newRow("negative row") << uR"("auxiliaryFields": [{"key": "a", "row": -2}, {"key": "b"}])"_s << 1
                                      << QStringList{u"b"_s} << QStringList{u"a"_s, u"b"_s};
        // A fraction, a string and an entry that is no object all land in row 0. The last has no
        // key, which explains the trailing comma in "a,b,".
        QTest::newRow("odd rows") << uR"("auxiliaryFields": [{"key": "a", "row": 1.5}, {"key": "b", "row": "1"}, 3])"_s
                                  << 1 << QStringList{u"a,b,"_s} << QStringList{u"a"_s, u"b"_s, QString()};
    }

    void auxiliaryRows()
    {
        QFETCH(QString, auxiliary);
        QFETCH(int, rowCount);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, all);

        const std::unique_ptr<Pass> pass = genericPass(u'{' + auxiliary + u'}');
        QVERIFY(pass);
        QCOMPARE(pass->auxiliaryFieldsRowCount(), rowCount);
        // Each row must list exactly rowCount strings, since at() does not allow an index past the
        // end.
        for (int row = 0; row < rowCount; ++row)
            QCOMPARE(keysOf(pass->auxiliaryFieldsInRow(row)).join(u','), rows.at(row));
        QVERIFY(pass->auxiliaryFieldsInRow(rowCount).isEmpty());
        // A negative argument asks for all fields, not for those whose own row is negative.
        QCOMPARE(keysOf(pass->auxiliaryFieldsInRow(-1)), all);
        QCOMPARE(keysOf(pass->auxiliaryFieldsInRow(-7)), all);
        QCOMPARE(keysOf(pass->auxiliaryFields()), all);
    }

    void rowCountStaysInRange()
    {
        const std::unique_ptr<Pass> pass = genericPass(uR"({"auxiliaryFields": [{"key": "a", "row": 2147483647}]})"_s);
        QVERIFY(pass);
        // Highest row plus one would overflow int here, which is undefined behaviour, so the count
        // stops at the maximum.
        QCOMPARE(pass->auxiliaryFieldsRowCount(), std::numeric_limits<int>::max());
        // The field can still be fetched by its row number, although a loop up to the count would
        // stop just short of it.
        QCOMPARE(keysOf(pass->auxiliaryFieldsInRow(std::numeric_limits<int>::max())), QStringList{u"a"_s});
    }

    // field() takes the first field with the key, the map the last; they differ when keys repeat.
    void lookupByKey()
    {
        // "gate" occurs in three sections whose JSON order differs from the alphabetical one. By
        // section name auxiliary comes first and secondary last, so field() and the map must
        // return different fields.
        const std::unique_ptr<Pass> pass = genericPass(uR"({
            "secondaryFields": [{"key": "gate", "label": "secondary"}, {"label": "keyless 2"}],
            "primaryFields": [{"key": "gate", "label": "primary"}, {"key": "Gate", "label": "other case"}],
            "auxiliaryFields": [{"key": "gate", "label": "auxiliary"}, {"label": "keyless 1"}],
            "backFields": [{"key": "terms", "label": "back", "value": 1}]
        })"_s);
        QVERIFY(pass);

        QCOMPARE(pass->field(u"gate"_s).label(), u"auxiliary"_s);
        // Keys are case-sensitive, so "Gate" is a field of its own.
        QCOMPARE(pass->field(u"Gate"_s).label(), u"other case"_s);
        QCOMPARE(pass->field(u"terms"_s).value(), QVariant(1.0));
        // The whole key must match; a mere beginning gives an empty field rather than an error.
        const Field missing = pass->field(u"gat"_s);
        QCOMPARE(missing.key(), QString());
        QCOMPARE(missing.label(), QString());
        // An empty key finds the first field that has none, the one in the auxiliary section.
        QCOMPARE(pass->field(QString()).label(), u"keyless 1"_s);

        const QVariantMap map = pass->fieldsVariantMap();
        // Repeated keys collapse into one entry, and the fields without a key share the empty one.
        // Upper case sorts before lower case.
        QCOMPARE(map.keys(), (QStringList{QString(), u"Gate"_s, u"gate"_s, u"terms"_s}));
        QCOMPARE(map.value(u"gate"_s).value<Field>().label(), u"secondary"_s);
        QCOMPARE(map.value(QString()).value<Field>().label(), u"keyless 2"_s);
        // A field taken out of the map is still bound to its pass; otherwise its display text
        // would be empty.
        QCOMPARE(map.value(u"terms"_s).value<Field>().valueDisplayString(), u"1"_s);
    }
};

// Without an application object: a core application would make setLayoutDirection() take it for a
// QGuiApplication and crash.
QTEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
