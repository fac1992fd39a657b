// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

//! A square PNG image of \a side pixels, stored in the package under \a name.
TestZip::Entry png(const QString &name, int side)
{
    // Sides are chosen to differ between the files of one pass, so the size of a loaded image
    // tells which file it came from.
    return TestZip::file(name, encodedImage(side, side), TestZip::Stored);
}

//! An engine that finds the module where the build puts it, as an application finds the installed one.
std::unique_ptr<QQmlEngine> makeEngine()
{
    // The caller owns the engine and must keep it alive longer than the components and objects
    // made with it. The tests declare it before them, so it is destroyed after them.
    auto engine = std::make_unique<QQmlEngine>();
    // The path has to be known before a component is given its source, because setData already
    // resolves the imports.
    engine->addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
    return engine;
}

}

// Checks the QML module from the outside: a test builds a small component from inline source in a
// fresh engine, then compares error texts or the properties of the created object with what C++
// expects. Qt Test runs the private slots in declaration order, on which firstImport depends, and
// calls a slot ending in _data first to fill the rows of its namesake.
class TestQml : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first, so that nothing but the import itself can have registered the enumerations.
    void firstImport()
    {
        // If the resource were there before the import, finding it afterwards would not show that
        // the import brought it.
        QVERIFY(!QFile::exists(u":/qt/qml/org/lumbra/pkpass/qmldir"_s));
        const auto engine = makeEngine();
        QQmlComponent component(engine.get());
        // No file of this name is read: the URL is the base for relative lookups and the name
        // shown in error messages.
        component.setData("import QtQml\nimport org.lumbra.pkpass\nQtObject {}\n", QUrl(u"file:///plain.qml"_s));
        const std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // The types are looked up by string, since fromName finds a name only once it is
        // registered. On failure the message is the missing name.
        for (const char *name : {"Ticova::Barcode::Format", "Ticova::BoardingPass::TransitType", "Ticova::Pass::Type"})
            QVERIFY2(QMetaType::fromName(name).isValid(), name);

        // The module's description comes with the plugin, which the engine has loaded now.
        QFile qmldir(u":/qt/qml/org/lumbra/pkpass/qmldir"_s);
        QVERIFY(qmldir.open(QIODevice::ReadOnly));
        // The whole text is compared, down to the blank line at its end, so a change to the
        // module's name, its plugin target or its dependencies has to be repeated here.
        QCOMPARE(qmldir.readAll(),
                 "module org.lumbra.pkpass\n"
                 "linktarget ticovaqmlplugin\n"
                 "optional plugin qml_org_lumbra_pkpass_ticovaqmlplugin\n"
                 "classname org_lumbra_pkpassPlugin\n"
                 "typeinfo ticovaqmlplugin.qmltypes\n"
                 "depends QtCore\n"
                 "depends QtQml\n"
                 "prefer :/qt/qml/org/lumbra/pkpass/\n"
                 "\n"_ba);
    }

    void imports_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("available");
        // The text is put directly behind the module name, so a version starts with a space and an
        // empty string leaves an import without version.
        QTest::newRow("no version") << QString() << true;
        QTest::newRow("254.0") << u" 254.0"_s << true;
        QTest::newRow("254.254") << u" 254.254"_s << true;
        // Major version 254 is accepted with minor 0 as well as 254, while an older major version
        // must be refused.
        QTest::newRow("253.0") << u" 253.0"_s << false;
    }

    void imports()
    {
        QFETCH(QString, version);
        QFETCH(bool, available);

        const auto engine = makeEngine();
        QQmlComponent component(engine.get());
        // The row's version replaces %1: " 254.0" gives "import org.lumbra.pkpass 254.0".
        // Lower-case names declare value types, whose properties start out default-constructed,
        // and upper-case ones hold object pointers, which start out null.
        component.setData(u"import QtQml\n"
                          "import org.lumbra.pkpass%1\n"
                          "QtObject {\n"
                          "    property var keys: [Barcode.QR, Barcode.I2of5, Pass.StoreCard, BoardingPass.Train]\n"
                          "    property barcode emptyBarcode\n"
                          "    property field emptyField\n"
                          "    property seat emptySeat\n"
                          "    property Pass pass\n"
                          "    property BoardingPass boardingPass\n"
                          "    property int barcodeFormat: emptyBarcode.format\n"
                          "    property string fieldKey: emptyField.key\n"
                          "    property bool seatHasRow: emptySeat.hasSeatRow\n"
                          "}\n"_s.arg(version)
                              .toUtf8(),
                          QUrl(u"file:///imports.qml"_s));
        // An unknown version fails while the source is compiled, so the error is there before
        // create() and the row ends without an object.
        if (!available) {
            QVERIFY(component.isError());
            QVERIFY2(component.errorString().contains("not installed"_L1), qPrintable(component.errorString()));
            return;
        }
        const std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // The numbers fix the enumerators' values in the order of the list: QR 1, I2of5 8,
        // StoreCard 4 and Train 3. Reordering one of the enumerations in C++ shows up here.
        QCOMPARE(object->property("keys").toList(), (QVariantList{1, 8, 4, 3}));
        // Comparing meta types proves that QML holds the C++ value type itself, not a converted
        // copy such as a map.
        QCOMPARE(object->property("emptyBarcode").metaType(), QMetaType::fromType<Barcode>());
        QCOMPARE(object->property("emptyField").metaType(), QMetaType::fromType<Field>());
        QCOMPARE(object->property("emptySeat").metaType(), QMetaType::fromType<Seat>());
        // These three were read by bindings, so they also show that the members of an empty value
        // can be reached from QML.
        QCOMPARE(object->property("barcodeFormat").toInt(), int(Barcode::Invalid));
        QCOMPARE(object->property("fieldKey").toString(), QString());
        QCOMPARE(object->property("seatHasRow").toBool(), false);
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QString>("error");
        // A type known to QML but closed to creation gives a different error from a name that QML
        // does not know, as in the two location rows.
        QTest::newRow("Pass") << "Pass {}"_ba << u"Type cannot be created in QML."_s;
        QTest::newRow("BoardingPass") << "BoardingPass {}"_ba << u"Type cannot be created in QML."_s;
        QTest::newRow("Location") << "Location {}"_ba << u"Location is not a type"_s;
        QTest::newRow("location value") << "QtObject { property location place }"_ba << u"location is not a type"_s;
    }

    // QML code only ever receives passes from the application; locations have no QML name.
    void rejected()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QString, error);

        const auto engine = makeEngine();
        QQmlComponent component(engine.get());
        // The declaration becomes the root object of the source. Its error comes from compiling,
        // so the test needs no create().
        component.setData("import QtQml\nimport org.lumbra.pkpass\n" + declaration + '\n',
                          QUrl(u"file:///rejected.qml"_s));
        QVERIFY(component.isError());
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    void passFromApplication()
    {
        const QByteArray json = R"({
            "barcodes": [{"format": "PKBarcodeFormatQR", "message": "LUM-42", "messageEncoding": "iso-8859-1"}],
            "semantics": {"seats": [{"seatRow": "12", "seatNumber": "C"}]},
            "boardingPass": {
                "transitType": "PKTransitTypeTrain",
                "primaryFields": [
                    {"key": "origin", "label": "From", "value": "Berlin Hbf"},
                    {"key": "departure", "value": "2026-12-24T08:15:00+01:00",
                     "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort"}
                ]
            }
        })";
        // The test owns the pass and declares it before the engine and the object, so it outlives
        // the bindings that read it. The two logo files give logo(2) a choice to make.
        const std::unique_ptr<Pass> pass(Pass::fromData(
            passPackage(json, {png(u"icon.png"_s, 3), png(u"logo.png"_s, 4), png(u"logo@2x.png"_s, 8)})));
        QVERIFY(pass);

        const auto engine = makeEngine();
        QQmlComponent component(engine.get());
        // Because pass is a required property, creation fails unless a value comes along, hence
        // createWithInitialProperties below.
        component.setData(R"(import QtQml
import org.lumbra.pkpass
QtObject {
    required property Pass pass
    property int primaryCount: pass.primaryFields.length
    property string originKey: pass.primaryFields[0].key
    property string originLabel: pass.primaryFields[0].label
    property string origin: pass.primaryFields[0].valueDisplayString
    property string departure: pass.primaryFields[1].valueDisplayString
    property int barcodeCount: pass.barcodes.length
    property bool isQr: pass.barcodes[0].format === Barcode.QR
    property string barcodeMessage: pass.barcodes[0].message
    property string seat: pass.seats[0].asAirplaneSeat()
    property bool isTrain: pass.transitType === BoardingPass.Train
    property bool isBoardingPass: pass.type === Pass.BoardingPass
    property var logo: pass.logo(2)
    property var icon: pass.icon()
}
)",
                          QUrl(u"file:///pass.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        const std::unique_ptr<QObject> object(component.createWithInitialProperties({
            {u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}
        }));
        QVERIFY2(object, qPrintable(component.errorString()));

        QCOMPARE(object->property("primaryCount").toInt(), 2);
        QCOMPARE(object->property("originKey").toString(), u"origin"_s);
        QCOMPARE(object->property("originLabel").toString(), u"From"_s);
        QCOMPARE(object->property("origin").toString(), u"Berlin Hbf"_s);
        // The field asks for no date and a short time, so only 08:15 remains, the time as written
        // in the pass. Taking the expected text from the default locale lets the test run under
        // any language.
        QCOMPARE(object->property("departure").toString(), QLocale().toString(QTime(8, 15), QLocale::ShortFormat));
        QCOMPARE(object->property("barcodeCount").toInt(), 1);
        QVERIFY(object->property("isQr").toBool());
        QCOMPARE(object->property("barcodeMessage").toString(), u"LUM-42"_s);
        QCOMPARE(object->property("seat").toString(), u"12C"_s);
        QVERIFY(object->property("isTrain").toBool());
        QVERIFY(object->property("isBoardingPass").toBool());

        const QImage logo = object->property("logo").value<QImage>();
        QCOMPARE(logo.size(), QSize(8, 8));
        QCOMPARE(logo.devicePixelRatio(), 2.0);
        QCOMPARE(object->property("icon").value<QImage>().size(), QSize(3, 3));
    }

    // Reading through an empty pass property is an ordinary script error: the binding yields undefined.
    void nullPass()
    {
        const auto engine = makeEngine();
        QQmlComponent component(engine.get());
        component.setData("import QtQml\n"
                          "import org.lumbra.pkpass\n"
                          "QtObject {\n"
                          "    property Pass pass\n"
                          "    property var description: pass.description\n"
                          "}\n",
                          QUrl(u"file:///empty.qml"_s));
        // The expectation has to be set before create(), which evaluates the binding. Qt Test also
        // fails the test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"TypeError: Cannot read property 'description' of null"_s));
        const std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // An undefined value in a var property reaches C++ as an invalid QVariant.
        QVERIFY(!object->property("description").isValid());
    }

    // What Qt's plugin loader reads from the library before loading it.
    void pluginMetaData()
    {
        QPluginLoader loader(QStringLiteral(TICOVA_QML_PLUGIN));
        const QJsonObject metaData = loader.metaData();
        QCOMPARE(metaData.value("IID"_L1).toString(), u"org.qt-project.Qt.QQmlEngineExtensionInterface"_s);
        // This must be the same class name as in the qmldir text that firstImport compares.
        QCOMPARE(metaData.value("className"_L1).toString(), u"org_lumbra_pkpassPlugin"_s);
        QCOMPARE(metaData.value("uri"_L1).toArray(), QJsonArray{u"org.lumbra.pkpass"_s});
    }
};

// A QCoreApplication is enough, since the tests open no window and QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TestQml)
#include "tst_qml.moc"
