// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QJsonArray>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

// Compares what Qt's meta-object system reports about Pass, BoardingPass, Barcode, Field, Location
// and Seat with tables of expected names, types, attributes and order, then uses that reflection
// on passes built from JSON. This table feeds the property test and the Pass row of the class
// test, so one edit serves both. The data functions put the qualified type name in the row tag,
// and the matching tests read it back as the expected name. The check that nothing is registered
// has to run before the rest, because asking a meta type for its id registers its name.
const std::pair<const char *, const char *> passPropertyTable[] = {
    {"type",                    "Ticova::Pass::Type"     },
    {"description",             "QString"                },
    {"organizationName",        "QString"                },
    {"passTypeIdentifier",      "QString"                },
    {"serialNumber",            "QString"                },
    {"expirationDate",          "QDateTime"              },
    {"isVoided",                "bool"                   },
    {"relevantDate",            "QDateTime"              },
    {"hasBackgroundColor",      "bool"                   },
    {"hasForegroundColor",      "bool"                   },
    {"hasLabelColor",           "bool"                   },
    {"backgroundColor",         "QColor"                 },
    {"foregroundColor",         "QColor"                 },
    {"groupingIdentifier",      "QString"                },
    {"labelColor",              "QColor"                 },
    {"logoText",                "QString"                },
    {"hasIcon",                 "bool"                   },
    {"hasLogo",                 "bool"                   },
    {"hasPrimaryLogo",          "bool"                   },
    {"hasSecondaryLogo",        "bool"                   },
    {"hasStrip",                "bool"                   },
    {"hasBackground",           "bool"                   },
    {"hasArtwork",              "bool"                   },
    {"hasFooter",               "bool"                   },
    {"hasThumbnail",            "bool"                   },
    {"preferredStyleSchemes",   "QStringList"            },
    {"hasBarcode",              "bool"                   },
    {"barcodes",                "QList<Ticova::Barcode>" },
    {"auxiliaryFieldsRowCount", "int"                    },
    {"auxiliaryFields",         "QList<Ticova::Field>"   },
    {"backFields",              "QList<Ticova::Field>"   },
    {"headerFields",            "QList<Ticova::Field>"   },
    {"primaryFields",           "QList<Ticova::Field>"   },
    {"secondaryFields",         "QList<Ticova::Field>"   },
    {"locations",               "QList<Ticova::Location>"},
    {"field",                   "QVariantMap"            },
    {"seats",                   "QList<Ticova::Seat>"    },
    {"semanticTags",            "QJsonObject"            },
};

//! A square PNG image of \a side pixels, stored in the package under \a name.
TestZip::Entry png(const QString &name, int side)
{
    return TestZip::file(name, encodedImage(side, side), TestZip::Stored);
}

// The caller owns the returned pass. If Pass::fromData yields null, the pointer is simply empty,
// which is why the tests verify it before the first use.
std::unique_ptr<Pass> load(const QByteArray &json, const QList<TestZip::Entry> &files = {})
{
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(json, files)));
}

// Starts at propertyOffset() because propertyCount() also counts inherited properties. For
// BoardingPass this gives just transitType, without the block it inherits from Pass.
QStringList propertyNames(const QMetaObject *mo)
{
    QStringList names;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        names.append(QString::fromLatin1(mo->property(i).name()));
    return names;
}

}

// Qt Test runs the private slots in the order they are declared, and calls a slot once per row
// when a slot of the same name with the suffix _data exists.
class TestReflection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first: merely loading the library must not register any of its meta types.
    void initTestCase()
    {
        // QMetaType::fromName() finds a type by its registered name, so an invalid result means
        // nothing has registered it yet. The three names stand for a value class, a list and an
        // enumeration.
        for (const char *name : {"Ticova::Seat", "QList<Ticova::Location>", "Ticova::Pass::Type"})
            QVERIFY2(!QMetaType::fromName(name).isValid(), name);
    }

    // Position in the table is the property's index in the class's own block.
    void passProperties()
    {
        const QMetaObject &mo = Pass::staticMetaObject;
        // Comparing the counts first keeps the loop inside both ranges and catches a property
        // added at the end, which a loop over the table alone would miss. The casts give both
        // sides the same type, as QCOMPARE requires.
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), int(std::size(passPropertyTable)));
        for (int i = 0; i < int(std::size(passPropertyTable)); ++i) {
            const QMetaProperty property = mo.property(mo.propertyOffset() + i);
            const auto &[name, typeName] = passPropertyTable[i];
            QCOMPARE(property.name(), name);
            // The name comes from the compiled type and not from the spelling in the declaration,
            // so it carries the namespace: QList<Ticova::Field>, where a method's typeName() can
            // say QList<Field>.
            QCOMPARE(property.metaType().name(), typeName);
            QVERIFY(property.isReadable());
            // A constant property promises the same value on each read of one object, so readers
            // may keep it and need no notify signal.
            QVERIFY(property.isConstant());
            QVERIFY(!property.isWritable());
            QVERIFY(!property.isResettable());
            QVERIFY(!property.hasNotifySignal());
            QVERIFY(!property.isBindable());
            QVERIFY(!property.isUser());
            QVERIFY(!property.isRequired());
            // These three are on unless a declaration turns them off, just as user and required
            // above are off by default.
            QVERIFY(property.isDesignable() && property.isScriptable() && property.isStored());
        }
    }

    void passMethods()
    {
        // The order is that of the meta-object. The moc lists a method with a default argument
        // twice, first in full and then with the argument dropped, hence icon(uint) before icon().
        // Nine images in two forms plus three lookups make 21 entries. Signatures are normalized:
        // unsigned int appears as uint, and a const reference to QString as QString.
        const std::pair<const char *, const char *> expected[] = {
            {"icon(uint)",                "QImage"      },
            {"icon()",                    "QImage"      },
            {"logo(uint)",                "QImage"      },
            {"logo()",                    "QImage"      },
            {"primaryLogo(uint)",         "QImage"      },
            {"primaryLogo()",             "QImage"      },
            {"secondaryLogo(uint)",       "QImage"      },
            {"secondaryLogo()",           "QImage"      },
            {"strip(uint)",               "QImage"      },
            {"strip()",                   "QImage"      },
            {"background(uint)",          "QImage"      },
            {"background()",              "QImage"      },
            {"artwork(uint)",             "QImage"      },
            {"artwork()",                 "QImage"      },
            {"footer(uint)",              "QImage"      },
            {"footer()",                  "QImage"      },
            {"thumbnail(uint)",           "QImage"      },
            {"thumbnail()",               "QImage"      },
            {"auxiliaryFieldsInRow(int)", "QList<Field>"},
            {"lookupMessage(QString)",    "QString"     },
            {"rawValue(QString)",         "QJsonValue"  },
        };
        const QMetaObject &mo = Pass::staticMetaObject;
        // Counting from methodOffset() leaves out what QObject brings along, such as
        // deleteLater(). As the counts must agree, a signal or slot added to Pass fails here too.
        QCOMPARE(mo.methodCount() - mo.methodOffset(), int(std::size(expected)));
        for (int i = 0; i < int(std::size(expected)); ++i) {
            const QMetaMethod method = mo.method(mo.methodOffset() + i);
            QCOMPARE(method.methodSignature(), QByteArray(expected[i].first));
            // Unlike the property types above, this is the return type as the declaration spells
            // it, so auxiliaryFieldsInRow shows up without its namespace.
            QCOMPARE(method.typeName(), expected[i].second);
            QCOMPARE(method.methodType(), QMetaMethod::Method);
            QCOMPARE(method.access(), QMetaMethod::Public);
            QVERIFY(method.isConst());
        }
        // Written unqualified in the declaration, yet the same meta type as the section properties.
        const QMetaMethod inRow = mo.method(mo.indexOfMethod("auxiliaryFieldsInRow(int)"));
        // Comparing meta types instead of names makes the spelling irrelevant, so a caller can
        // treat one row of fields like a whole section.
        QCOMPARE(inRow.returnMetaType(), QMetaType::fromType<QList<Field>>());
    }

    // The row tag is also the expected class name. Property, method and enumeration lists hold
    // what a class declares itself, in declaration order, without anything inherited.
    void classes_data()
    {
        // Values streamed into a row must follow the order of these columns and have exactly their
        // types, and classes() fetches them by the same names.
        QTest::addColumn<const QMetaObject *>("metaObject");
        QTest::addColumn<const QMetaObject *>("superClass");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<bool>("constant");
        QTest::addColumn<QList<QByteArray>>("methods");
        QTest::addColumn<QList<QByteArray>>("enumerations");

        QTest::newRow("Ticova::BoardingPass")
            << &BoardingPass::staticMetaObject << &Pass::staticMetaObject << QStringList{u"transitType"_s} << true
            << QList<QByteArray>{} << QList<QByteArray>{"TransitType"};
        // The cast gives null the pointer type of the column. A null superclass marks a value
        // class whose meta-object has no base, as opposed to the QObject based passes.
        QTest::newRow("Ticova::Barcode") << &Barcode::staticMetaObject << static_cast<const QMetaObject *>(nullptr)
                                         << QStringList{u"alternativeText"_s, u"format"_s, u"message"_s,
                                                        u"messageEncoding"_s}
                                         << true << QList<QByteArray>{} << QList<QByteArray>{"Format"};
        QTest::newRow("Ticova::Field") << &Field::staticMetaObject << static_cast<const QMetaObject *>(nullptr)
                                       << QStringList{u"key"_s,           u"label"_s,
                                                      u"value"_s,         u"valueDisplayString"_s,
                                                      u"changeMessage"_s, u"textAlignment"_s,
                                                      u"currencyCode"_s,  u"row"_s,
                                                      u"isRichText"_s}
                                       << true << QList<QByteArray>{} << QList<QByteArray>{};
        QTest::newRow("Ticova::Location")
            << &Location::staticMetaObject << static_cast<const QMetaObject *>(nullptr)
            << QStringList{u"altitude"_s, u"latitude"_s, u"longitude"_s, u"relevantText"_s} << true
            << QList<QByteArray>{} << QList<QByteArray>{};
        // Unlike every other class, a seat's properties are not marked constant.
        QTest::newRow("Ticova::Seat") << &Seat::staticMetaObject << static_cast<const QMetaObject *>(nullptr)
                                      << QStringList{u"hasSeatAisle"_s, u"hasSeatLevel"_s,   u"hasSeatNumber"_s,
                                                     u"hasSeatRow"_s,   u"hasSeatSection"_s, u"seatAisle"_s,
                                                     u"seatLevel"_s,    u"seatNumber"_s,     u"seatRow"_s,
                                                     u"seatSection"_s}
                                      << false << QList<QByteArray>{"asAirplaneSeat()"} << QList<QByteArray>{};
        // Built from the shared table so that the names expected here cannot drift from those in
        // passProperties().
        QStringList passProperties;
        for (const auto &row : passPropertyTable)
            passProperties.append(QString::fromLatin1(row.first));
        QTest::newRow("Ticova::Pass") << &Pass::staticMetaObject << &QObject::staticMetaObject << passProperties << true
                                      << QList<QByteArray>{} << QList<QByteArray>{"Type"};
    }

    void classes()
    {
        QFETCH(const QMetaObject *, metaObject);
        QFETCH(const QMetaObject *, superClass);
        QFETCH(QStringList, properties);
        QFETCH(bool, constant);
        QFETCH(QList<QByteArray>, methods);
        QFETCH(QList<QByteArray>, enumerations);

        QCOMPARE(metaObject->className(), QTest::currentDataTag());
        // Meta-objects are compared by address, so this asks for the very same base and not merely
        // one of the same name.
        QCOMPARE(metaObject->superClass(), superClass);
        QCOMPARE(propertyNames(metaObject), properties);
        for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
            const QMetaProperty property = metaObject->property(i);
            // Seat is the row expecting false here, yet it has to pass the two checks below as
            // well: not constant does not mean writable.
            QCOMPARE(property.isConstant(), constant);
            QVERIFY(!property.isWritable());
            QVERIFY(!property.hasNotifySignal());
        }
        // The Pass row carries an empty method list although the class has methods. They are
        // checked with their return types in passMethods(), so comparing them here would fail.
        if (metaObject != &Pass::staticMetaObject) {
            QList<QByteArray> signatures;
            for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); ++i)
                signatures.append(metaObject->method(i).methodSignature());
            QCOMPARE(signatures, methods);
        }
        QList<QByteArray> enumNames;
        for (int i = metaObject->enumeratorOffset(); i < metaObject->enumeratorCount(); ++i)
            enumNames.append(metaObject->enumerator(i).enumName());
        QCOMPARE(enumNames, enumerations);
        // classInfoCount() includes inherited entries, so zero covers the base classes too. A
        // constructor count of zero means that QMetaObject::newInstance() has no constructor to
        // call.
        QCOMPARE(metaObject->classInfoCount(), 0);
        QCOMPARE(metaObject->constructorCount(), 0);
    }

    // Keys are listed in the order of their values, starting at zero, because enumerations() takes
    // the position in the list as the expected value.
    void enumerations_data()
    {
        QTest::addColumn<QMetaType>("metaType");
        QTest::addColumn<QMetaEnum>("metaEnum");
        QTest::addColumn<QList<QByteArray>>("keys");

        QTest::newRow("Ticova::Pass::Type")
            << QMetaType::fromType<Pass::Type>() << QMetaEnum::fromType<Pass::Type>()
            << QList<QByteArray>{"BoardingPass", "Coupon", "EventTicket", "Generic", "StoreCard"};
        QTest::newRow("Ticova::BoardingPass::TransitType")
            << QMetaType::fromType<BoardingPass::TransitType>() << QMetaEnum::fromType<BoardingPass::TransitType>()
            << QList<QByteArray>{"Air", "Boat", "Bus", "Train", "Generic"};
        QTest::newRow("Ticova::Barcode::Format")
            << QMetaType::fromType<Barcode::Format>() << QMetaEnum::fromType<Barcode::Format>()
            << QList<QByteArray>{"Invalid", "QR", "PDF417", "Aztec", "Code128", "Code39", "Codabar", "EAN13", "I2of5"};
    }

    void enumerations()
    {
        QFETCH(QMetaType, metaType);
        QFETCH(QMetaEnum, metaEnum);
        QFETCH(QList<QByteArray>, keys);

        QVERIFY(!metaEnum.isFlag());
        QVERIFY(!metaEnum.isScoped());
        QCOMPARE(metaEnum.keyCount(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(metaEnum.key(i), keys.at(i));
            // Values have to run from zero without gaps. Barcode::Format, for example, has nine
            // keys, so I2of5 must be 8. Inserting a key in the middle shifts the later ones and
            // fails here.
            QCOMPARE(metaEnum.value(i), i);
        }

        const QByteArray name = QTest::currentDataTag();
        QCOMPARE(metaType.name(), name);
        // Asking for the id registers the type, so it has to come before fromName(), which would
        // otherwise find nothing under that name.
        QVERIFY(metaType.id() != 0);
        QCOMPARE(QMetaType::fromName(name), metaType);

        // Compared, printed and streamed as the integer value behind the key.
        const int low = 1;
        // The highest value is one less than the number of keys, 4 for Pass::Type. The integers
        // are handed over below by address as if they were enumerators, which relies on the
        // enumerations having the size of int.
        const int high = keys.size() - 1;
        QVERIFY(metaType.compare(&low, &high) == QPartialOrdering::Less);
        QVERIFY(metaType.equals(&high, &high));
        QString printed;
        QDebug debug(&printed);
        QVERIFY(metaType.debugStream(debug, &high));
        // Looks for the key inside the text instead of comparing the whole, since debug output of
        // an enumeration can put its scope around the key.
        QVERIFY2(printed.contains(QLatin1String(keys.last())), qPrintable(printed));

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(metaType.save(out, &high));
        QByteArray expectedBytes;
        // The expected stream is four bytes, most significant first by default, so 8 becomes 00 00
        // 00 08. An enumeration saved in another width would break the comparison.
        QDataStream(&expectedBytes, QIODevice::WriteOnly) << qint32(high);
        QCOMPARE(bytes, expectedBytes);
        // Starts at zero, which differs from the value in the stream, so a load that wrote nothing
        // would be noticed.
        int read = 0;
        QDataStream in(bytes);
        QVERIFY(metaType.load(in, &read));
        QCOMPARE(read, high);
    }

    void valueAndListMetaTypes_data()
    {
        QTest::addColumn<QMetaType>("metaType");
        QTest::addColumn<bool>("isList");
        QTest::newRow("Ticova::Barcode") << QMetaType::fromType<Barcode>() << false;
        QTest::newRow("Ticova::Field") << QMetaType::fromType<Field>() << false;
        QTest::newRow("Ticova::Location") << QMetaType::fromType<Location>() << false;
        QTest::newRow("Ticova::Seat") << QMetaType::fromType<Seat>() << false;
        QTest::newRow("QList<Ticova::Barcode>") << QMetaType::fromType<QList<Barcode>>() << true;
        QTest::newRow("QList<Ticova::Field>") << QMetaType::fromType<QList<Field>>() << true;
        QTest::newRow("QList<Ticova::Location>") << QMetaType::fromType<QList<Location>>() << true;
        QTest::newRow("QList<Ticova::Seat>") << QMetaType::fromType<QList<Seat>>() << true;
    }

    void valueAndListMetaTypes()
    {
        QFETCH(QMetaType, metaType);
        QFETCH(bool, isList);

        const QByteArray name = QTest::currentDataTag();
        QCOMPARE(metaType.name(), name);
        QVERIFY(metaType.id() != 0);
        QCOMPARE(QMetaType::fromName(name), metaType);

        // create() allocates a default-constructed value on the heap, and the second call
        // copy-constructs from it. Both belong to this test and go back through destroy() of the
        // same meta type, which knows how to destruct and free them.
        void *value = metaType.create();
        QVERIFY(value);
        void *copy = metaType.create(value);
        QVERIFY(copy);
        // Without operators of their own the values can be carried but not compared, printed or streamed.
        QVERIFY(!metaType.equals(value, copy));
        QVERIFY(!metaType.hasRegisteredDebugStreamOperator());
        QVERIFY(!metaType.hasRegisteredDataStreamOperators());
        // A list must be convertible to a sequence view and a single value must not, so the column
        // serves as the expected result itself.
        QCOMPARE(QMetaType::canConvert(metaType, QMetaType::fromType<QSequentialIterable>()), isList);
        metaType.destroy(copy);
        metaType.destroy(value);
    }

    // A pass of no particular kind cannot be made through its meta type, so create() gives null.
    // BoardingPass can be default-constructed, and even without any JSON it reports its kind and
    // has no parent.
    void objectMetaTypes()
    {
        const QMetaType pass = QMetaType::fromType<Pass>();
        QCOMPARE(pass.name(), "Ticova::Pass");
        QVERIFY(!pass.create());

        const QMetaType boardingPass = QMetaType::fromType<BoardingPass>();
        QCOMPARE(boardingPass.name(), "Ticova::BoardingPass");
        auto *created = static_cast<BoardingPass *>(boardingPass.create());
        QVERIFY(created);
        QCOMPARE(created->parent(), nullptr);
        QCOMPARE(created->type(), Pass::BoardingPass);
        boardingPass.destroy(created);
    }

    void alignmentAlias()
    {
        // Looked up by name, so reordering the properties of Field leaves this test alone.
        const QMetaProperty property
            = Field::staticMetaObject.property(Field::staticMetaObject.indexOfProperty("textAlignment"));
        const QMetaType metaType = property.metaType();
        QCOMPARE(metaType, QMetaType::fromType<Qt::Alignment>());
        QCOMPARE(metaType.name(), "QFlags<Qt::AlignmentFlag>");
        // As with the enumerations, the id is requested before the lookups by name. Both the alias
        // and the full QFlags spelling must then lead to one and the same type.
        QVERIFY(metaType.id() != 0);
        QCOMPARE(QMetaType::fromName("Qt::Alignment"), metaType);
        QCOMPARE(QMetaType::fromName("QFlags<Qt::AlignmentFlag>"), metaType);
    }

    // A list read through a property can be walked without knowing its element type.
    void listsAreIterable()
    {
        const auto pass = load(R"({"generic": {}, "locations": [
            {"latitude": 1, "longitude": 2, "relevantText": "first"},
            {"latitude": 3, "longitude": 4, "relevantText": "second"},
            {"latitude": 5, "longitude": 6, "relevantText": "third"}]})");
        QVERIFY(pass);
        const QVariant locations = pass->property("locations");
        QCOMPARE(locations.typeName(), "QList<Ticova::Location>");
        QVERIFY(locations.canConvert<QSequentialIterable>());

        QStringList texts;
        // The iterable is a view that does not copy the list, so the variant behind it has to stay
        // alive until the loop ends.
        const QSequentialIterable iterable = locations.value<QSequentialIterable>();
        for (const QVariant &element : iterable) {
            QCOMPARE(element.metaType(), QMetaType::fromType<Location>());
            // Each element arrives as a variant holding a Location. Collecting the texts also
            // shows that the order of the JSON array is kept.
            texts.append(element.value<Location>().relevantText());
        }
        QCOMPARE(texts, (QStringList{u"first"_s, u"second"_s, u"third"_s}));
    }

    // The two icons differ in size, 3 pixels for the plain file and 6 for the @2x one, so the size
    // of a result tells which file was chosen.
    void invokeImageWithoutArgument()
    {
        const auto pass = load(R"({"coupon": {}})", {png(u"icon.png"_s, 3), png(u"icon@2x.png"_s, 6)});
        QVERIFY(pass);

        QImage viaDefault;
        // With no argument given, invokeMethod() looks for the signature icon(), the shortened
        // entry in the method table. Its result must equal a direct call with a ratio of 1.
        QVERIFY(QMetaObject::invokeMethod(pass.get(), "icon", Q_RETURN_ARG(QImage, viaDefault)));
        QVERIFY(!viaDefault.isNull());
        QCOMPARE(viaDefault, pass->icon(1));
        QCOMPARE(viaDefault.size(), QSize(3, 3));

        QImage viaArgument;
        // The argument is matched by type name, and unsigned int is normalized to uint, which
        // selects icon(uint).
        QVERIFY(
            QMetaObject::invokeMethod(pass.get(), "icon", Q_RETURN_ARG(QImage, viaArgument), Q_ARG(unsigned int, 2u)));
        QCOMPARE(viaArgument.size(), QSize(6, 6));
        // Six pixels at a ratio of 2 cover the same 3 by 3 logical units as the plain icon.
        QCOMPARE(viaArgument.devicePixelRatio(), 2.0);
    }

    void propertiesThroughQObject()
    {
        const auto train = load(R"({"boardingPass": {"transitType": "PKTransitTypeTrain"}})");
        QVERIFY(train);
        // The pointer is to Pass, but property() asks the object's own meta-object and so finds
        // what BoardingPass adds.
        const QVariant transitType = train->property("transitType");
        QCOMPARE(transitType.toInt(), int(BoardingPass::Train));
        QCOMPARE(QMetaEnum::fromType<BoardingPass::TransitType>().valueToKey(transitType.toInt()), "Train");

        const QMetaObject &passMeta = Pass::staticMetaObject;
        for (int i = passMeta.propertyOffset(); i < passMeta.propertyCount(); ++i) {
            const char *name = passMeta.property(i).name();
            // The JSON holds next to nothing, yet each property of Pass must give a valid variant:
            // a missing member reads as an empty or default value, not as an unknown property.
            QVERIFY2(train->property(name).isValid(), name);
        }

        const auto coupon = load(R"({"coupon": {"transitType": "PKTransitTypeTrain"}})");
        QVERIFY(coupon);
        // indexOfProperty() searches the base classes too, so -1 means that neither the coupon's
        // class nor its bases have the property, even though the JSON contains such a member.
        QCOMPARE(coupon->metaObject()->indexOfProperty("transitType"), -1);
        QVERIFY(!coupon->property("transitType").isValid());
    }

    void propertiesAreReadOnly()
    {
        const auto pass = load(R"({"boardingPass": {}, "description": "Flight"})");
        QVERIFY(pass);
        // setProperty() gives false for a declared property without a setter, but also when it
        // adds a dynamic property under an unknown name. The return value alone therefore proves
        // little, and the checks below look at the values and the dynamic names.
        QVERIFY(!pass->setProperty("description", u"Train"_s));
        QVERIFY(!pass->setProperty("type", int(Pass::StoreCard)));
        QVERIFY(!pass->setProperty("transitType", int(BoardingPass::Bus)));
        QCOMPARE(pass->description(), u"Flight"_s);
        QCOMPARE(pass->type(), Pass::BoardingPass);
        // Generic is what a boarding pass without a transitType reports, so it also shows that the
        // attempt to set Bus had no effect.
        QCOMPARE(qobject_cast<BoardingPass *>(pass.get())->transitType(), BoardingPass::Generic);
        QVERIFY(pass->dynamicPropertyNames().isEmpty());
    }
};

// A core application is enough, as QImage and QColor work without a GUI one.
QTEST_GUILESS_MAIN(TestReflection)
#include "tst_reflection.moc"
