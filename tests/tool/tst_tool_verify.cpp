// SPDX-License-Identifier: MIT
// Runs `ticova verify` as a user does, on packages signed by throw-away certificates.
#include "testsigning.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Files = QList<std::pair<QString, QByteArray>>;

// The pass type and team must be the same as in the signer's certificate made in initTestCase(),
// or the "matches pass.json" lines that run() expects would not appear. The icon is no real image;
// it merely supplies bytes for a digest.
Files passFiles()
{
    return {
        {QStringLiteral("pass.json"),
         "{\"formatVersion\": 1, \"passTypeIdentifier\": \"pass.com.example.ticket\", \"teamIdentifier\": "
         "\"TEAM123456\", \"serialNumber\": \"7\", \"organizationName\": \"Example\", \"description\": \"Ticket\", "
         "\"eventTicket\": {}}"                     },
        {QStringLiteral("icon.png"),  "\x89PNG icon"},
    };
}
}

// All packages are made once, and the tests only read them, so the tests do not depend on each
// other's order. Certificates are issued at run time, relative to the current time, and therefore
// do not expire in the source tree.
class tst_ToolVerify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this by its name before all other tests; if it fails, they are not run.
    void initTestCase();
    void run_data();
    void run();
    void json();
    void show();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Returns nothing because QVERIFY leaves the function with a plain return. The file is closed
    // at the end of the scope, so the program sees all of it.
    void write(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Passes the test's folder along, so that rows can use bare names such as "signed.pkpass" and
    // expect the same short names in messages.
    ToolRun ticova(const QStringList &arguments) const { return runTicova(arguments, m_dir.path()); }

    // Has to live as long as the test object, because every test uses the files in it; its
    // destructor removes them.
    QTemporaryDir m_dir;
};

void tst_ToolVerify::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One moment serves for all certificates, so that their periods nest: ten years either way for
    // the root, five for the intermediate and one for the signer.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const TestIdentity root
        = issueIdentity({QStringLiteral("Test Root"), {}, {}, {}}, nullptr, true, now.addYears(-10), now.addYears(10));
    const TestIdentity intermediate = issueIdentity({QStringLiteral("Test Pass Issuer"), {}, {}, {}}, &root, true,
                                                    now.addYears(-5), now.addYears(5));
    // The pass type and team repeat those of pass.json. The organization differs on purpose from
    // the "Example" there: verify prints it without saying that it matches.
    const TestIdentity signer = issueIdentity({QStringLiteral("Pass Type ID: pass.com.example.ticket"),
                                               QStringLiteral("pass.com.example.ticket"), QStringLiteral("TEAM123456"),
                                               QStringLiteral("Example Events Ltd")},
                                              &intermediate, false, now.addYears(-1), now.addYears(1));
    // One anchor is stored as PEM and the other as DER, so the rows with --ca cover both
    // encodings.
    write(QStringLiteral("root.pem"), root.pem());
    write(QStringLiteral("intermediate.der"), intermediate.der());

    // The signature is made over the manifest and not over the files, so the manifest comes first.
    // The signing time, a minute ago, lies within the signer's period.
    TestPackage package{passFiles(), TestPackage::manifestOf(passFiles()), {}};
    package.signature = signDetached(package.manifest, signer, {intermediate}, now.addSecs(-60));
    const QByteArray signedPackage = package.data();
    write(QStringLiteral("signed.pkpass"), signedPackage);
    package.files.last().second = "\x89PNG icoN";
    // Manifest and signature are still those of the original; only the last letter of the icon has
    // changed. The signature alone would hold, and the digest of icon.png is what gives the change
    // away.
    const QByteArray alteredPackage = package.data();
    write(QStringLiteral("altered.pkpass"), alteredPackage);
    package.files = passFiles();
    package.signature = QByteArray();
    // The original files are back and agree with the manifest again, so the missing signature is
    // the only thing to find.
    write(QStringLiteral("unsigned.pkpass"), package.data());
    write(QStringLiteral("garbage.pkpass"), "not a package");

    write(QStringLiteral("good.pkpasses"),
          TestZip()
              .addFile(QStringLiteral("a.pkpass"), signedPackage)
              .addFile(QStringLiteral("b.pkpass"), signedPackage)
              .data());
    // The good pass comes first and the altered one second, so a check that stopped after the
    // first entry would miss it.
    write(QStringLiteral("mixed.pkpasses"),
          TestZip()
              .addFile(QStringLiteral("a.pkpass"), signedPackage)
              .addFile(QStringLiteral("b.pkpass"), alteredPackage)
              .data());
    write(QStringLiteral("broken.pkpasses"),
          TestZip()
              .addFile(QStringLiteral("a.pkpass"), signedPackage)
              .addFile(QStringLiteral("b.pkpass"), "junk")
              .data());
}

// The exit codes used here are 0 for verified, 3 for a readable pass that is not verified, 1 for a
// package or bundle entry that cannot be read, and 2 for a faulty command line or anchor file.
void tst_ToolVerify::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); //!< parts of the output, in this order
    QTest::addColumn<QString>("err");

    const QString ca = QStringLiteral("--ca");
    // Gives the pass before the option; the row after the next one's start shows that the other
    // order works as well.
    const QStringList signedByRoot{QStringLiteral("signed.pkpass"), ca, QStringLiteral("root.pem")};
    QTest::newRow("verified against the root")
        << signedByRoot << 0
        << QStringList{QStringLiteral("Status: verified\nSigner: Pass Type ID: pass.com.example.ticket\n"
                                      "  Pass type: pass.com.example.ticket (matches pass.json)\n"
                                      "  Team: TEAM123456 (matches pass.json)\n  Organization: Example Events Ltd\n")}
        << QString();
    // The root is not given here, so an anchor in the middle of the chain has to be enough.
    QTest::newRow("verified against the pinned intermediate")
        << QStringList{ca, QStringLiteral("intermediate.der"), QStringLiteral("signed.pkpass")} << 0
        << QStringList{QStringLiteral("Status: verified\n")} << QString();
    // The signature itself is in order, yet without an anchor there is nothing to trace it to, so
    // the result is 3 and not 0.
    QTest::newRow("no anchors") << QStringList{QStringLiteral("signed.pkpass")} << 3
                                << QStringList{QStringLiteral("Status: signed but not trusted\n"),
                                               QStringLiteral("  signature: no trust anchors were given")}
                                << QString();
    QTest::newRow("altered") << QStringList{QStringLiteral("altered.pkpass"), ca, QStringLiteral("root.pem")} << 3
                             << QStringList{QStringLiteral("Status: altered\n"),
                                            QStringLiteral("Findings:\n  icon.png: content does not match its "
                                                           "SHA-1 digest in manifest.json\n")}
                             << QString();
    QTest::newRow("unsigned") << QStringList{QStringLiteral("unsigned.pkpass"), ca, QStringLiteral("root.pem")} << 3
                              << QStringList{QStringLiteral("Status: unsigned\nFindings:\n  signature: missing")}
                              << QString();
    QTest::newRow("bundle, all verified")
        << QStringList{QStringLiteral("good.pkpasses"), ca, QStringLiteral("root.pem")} << 0
        << QStringList{QStringLiteral("a.pkpass:\n  Status: verified\n"),
                       QStringLiteral("b.pkpass:\n  Status: verified\n")}
        << QString();
    QTest::newRow("bundle, one altered") << QStringList{QStringLiteral("mixed.pkpasses"), ca,
                                                        QStringLiteral("root.pem")}
                                         << 3
                                         << QStringList{QStringLiteral("a.pkpass:\n  Status: verified\n"),
                                                        QStringLiteral("b.pkpass:\n  Status: altered\n")}
                                         << QString();
    // The unreadable entry is reported on the standard output among the results, and the standard
    // error stays empty. It leads to 1, not to the 3 of an altered entry, and the good entry is
    // still listed.
    QTest::newRow("bundle with an unreadable entry")
        << QStringList{QStringLiteral("broken.pkpasses"), ca, QStringLiteral("root.pem")} << 1
        << QStringList{QStringLiteral("a.pkpass:\n  Status: verified\n"),
                       QStringLiteral(
                           "b.pkpass: not a readable pass: \"b.pkpass\" is not a ZIP archive: Not a zip archive\n")}
        << QString();
    QTest::newRow("not a package") << QStringList{QStringLiteral("garbage.pkpass")} << 1 << QStringList()
                                   << QStringLiteral("\"garbage.pkpass\" is not a ZIP archive");
    QTest::newRow("missing file") << QStringList{QStringLiteral("none.pkpass")} << 1 << QStringList()
                                  << QStringLiteral("\"none.pkpass\" does not exist");
    // The same kind of mistake as in the row above, but in the option's file, which makes it 2
    // instead of 1.
    QTest::newRow("missing anchor file") << QStringList{QStringLiteral("signed.pkpass"), ca, QStringLiteral("none.pem")}
                                         << 2 << QStringList() << QStringLiteral("\"none.pem\" does not exist");
    QTest::newRow("no pass") << QStringList() << 2 << QStringList() << QStringLiteral("missing argument");
    // Both files exist, so only their number can be the reason for the refusal.
    QTest::newRow("two passes") << QStringList{QStringLiteral("signed.pkpass"), QStringLiteral("altered.pkpass")} << 2
                                << QStringList() << QStringLiteral("too many arguments");
}

void tst_ToolVerify::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QString, err);

    const ToolRun result = ticova(QStringList{QStringLiteral("verify")} + arguments);
    qsizetype position = 0;
    for (const QString &part : out) {
        // Each search starts where the previous part was found, which enforces the order: in the
        // bundle rows "b.pkpass" must not come before "a.pkpass". A miss gives -1 and ends the
        // test before that value could serve as a start.
        position = result.outText().indexOf(part, position);
        QVERIFY2(position >= 0, qPrintable(result.outText()));
    }
    // An empty expectation means that nothing may be printed, not that the output goes unchecked.
    // The same holds for the standard error below.
    if (out.isEmpty())
        QVERIFY2(result.outText().isEmpty(), qPrintable(result.outText()));
    if (err.isEmpty())
        QVERIFY2(result.errText().isEmpty(), qPrintable(result.errText()));
    else
        QVERIFY2(result.errText().contains(err), qPrintable(result.errText()));
    // Compared last, so that a failing row shows the program's text first, which says more than a
    // number.
    QCOMPARE(result.exitCode, exitCode);
}

void tst_ToolVerify::json()
{
    const ToolRun single
        = ticova({QStringLiteral("verify"), QStringLiteral("--json"), QStringLiteral("signed.pkpass")});
    QCOMPARE(single.exitCode, 3);
    const QJsonObject result = QJsonDocument::fromJson(single.out).object();
    QCOMPARE(result.value(QLatin1String("status")).toString(), QStringLiteral("NotTrusted"));
    // The default of true makes a missing key fail; with the usual default of false it would pass
    // unnoticed.
    QCOMPARE(result.value(QLatin1String("verified")).toBool(true), false);
    QCOMPARE(result.value(QLatin1String("findings")).toArray().size(), 1);
    const QJsonObject signer = result.value(QLatin1String("signer")).toObject();
    QCOMPARE(signer.value(QLatin1String("passTypeIdentifier")).toString(), QStringLiteral("pass.com.example.ticket"));
    QCOMPARE(signer.value(QLatin1String("teamIdentifierMatches")).toBool(), true);
    // The signing time changes with each run, so it is only required to be a readable ISO date. An
    // empty string would not be valid.
    QVERIFY(QDateTime::fromString(signer.value(QLatin1String("signingTime")).toString(), Qt::ISODate).isValid());

    const ToolRun bundle = ticova({QStringLiteral("verify"), QStringLiteral("--json"), QStringLiteral("mixed.pkpasses"),
                                   QStringLiteral("--ca"), QStringLiteral("root.pem")});
    QCOMPARE(bundle.exitCode, 3);
    // A bundle's JSON holds an array with one result per pass, in which each entry carries its own
    // name and status.
    const QJsonArray entries = QJsonDocument::fromJson(bundle.out).object().value(QLatin1String("entries")).toArray();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("a.pkpass"));
    QCOMPARE(entries.at(0).toObject().value(QLatin1String("status")).toString(), QStringLiteral("Verified"));
    QCOMPARE(entries.at(1).toObject().value(QLatin1String("status")).toString(), QStringLiteral("Altered"));
}

// show has no anchors, so a signed pass is at best signed but not trusted.
void tst_ToolVerify::show()
{
    const ToolRun signedPass = ticova({QStringLiteral("show"), QStringLiteral("signed.pkpass")});
    // show reports the state of the signature but does not judge by it: the altered pass below
    // also ends with 0, where verify ends with 3.
    QCOMPARE(signedPass.exitCode, 0);
    // The leading line break ties the match to the start of a line, and the spaces pin down the
    // column of the value.
    QVERIFY2(
        signedPass.outText().contains(QLatin1String("\n  Verification:   signed but not trusted, by team TEAM123456 ")),
        qPrintable(signedPass.outText()));
    const ToolRun altered = ticova({QStringLiteral("show"), QStringLiteral("altered.pkpass")});
    QCOMPARE(altered.exitCode, 0);
    // The first finding follows in brackets, with the file and the same words as in the findings
    // of verify.
    QVERIFY2(altered.outText().contains(QLatin1String("\n  Verification:   altered (icon.png: content does not match")),
             qPrintable(altered.outText()));
}

QTEST_GUILESS_MAIN(tst_ToolVerify)
#include "tst_tool_verify.moc"
