// SPDX-License-Identifier: MIT
#include "testsigning.h"

#include <Ticova/pass.h>
#include <Ticova/verification.h>

#include <QTest>

using Ticova::Verification;

namespace {

using Files = QList<std::pair<QString, QByteArray>>;

// Checks signature verification of pass packages against packages built and signed in memory.
// initTestCase() issues a chain of root, intermediate and signer, which has to exist before the
// data function runs, since that signs with it. A list of files becomes a manifest of digests, the
// manifest is signed, and the three together become the archive bytes handed to
// Verification::verify(). Most rows start from one good package and break a single thing, so that
// the expected status and finding have one cause. The remaining tests look at the signer's
// details, at passes already loaded and at results that are empty, copied or moved.
const QString passTypeIdentifier = QStringLiteral("pass.com.example.ticket");
// Both identifiers appear again as plain text in the pass.json of passFiles() and in the expected
// findings. Change them together, or the good package no longer names its own signer.
const QString teamIdentifier = QStringLiteral("TEAM123456");

// The image contents are mere marker bytes, enough here because verification compares digests. The
// escape \x89 ends before the P, which is no hex digit. pass.json has to stay the first entry:
// signer() takes it by position.
Files passFiles()
{
    return {
        {QStringLiteral("pass.json"),
         "{\"formatVersion\": 1, \"passTypeIdentifier\": \"pass.com.example.ticket\", \"teamIdentifier\": "
         "\"TEAM123456\", \"serialNumber\": \"7\", \"organizationName\": \"Example\", \"description\": \"Ticket\", "
         "\"eventTicket\": {}}"                                                     },
        {QStringLiteral("icon.png"),              "\x89PNG icon"                    },
        {QStringLiteral("logo@2x.png"),           "\x89PNG logo"                    },
        {QStringLiteral("de.lproj/pass.strings"), "\"Ticket\" = \"Eintrittskarte\";"},
    };
}

// Works on its own copy, so the caller's list stays as it was. A known name keeps its place and
// gets new content; an unknown one is appended. With "icon.png" the four files stay four, with
// "../evil.png" they become five.
Files with(Files files, const QString &name, const QByteArray &content)
{
    // The reference is needed to write into the list, and iterating the non-const copy detaches it
    // from the data it shares with the caller.
    for (auto &file : files) {
        if (file.first == name) {
            file.second = content;
            return files;
        }
    }
    files.append({name, content});
    return files;
}

Files without(Files files, const QString &name)
{
    // Drops each entry of that name; a name that is not in the list leaves it unchanged.
    files.removeIf([&name](const auto &file) { return file.first == name; });
    return files;
}

}

class tst_Verification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase() once before the other slots, and pairs verify_data() with
    // verify() by name, so renaming one without the other leaves the test without its rows.
    void initTestCase();
    void verify_data();
    void verify();
    void signer();
    void loadedPass();
    void emptyResult();

private:
    // Issues an end certificate: the flag is false here and true for the certificates that issue
    // others. The issuer is passed by address because a root passes nullptr instead.
    TestIdentity passCertificate(const TestSubject &subject, const TestIdentity &issuer, const QDateTime &notBefore,
                                 const QDateTime &notAfter) const
    {
        return issueIdentity(subject, &issuer, false, notBefore, notAfter);
    }
    //! The package of \a files, with its manifest signed by \a signer at \a signingTime.
    TestPackage signedPackage(const Files &files, const TestIdentity &signer,
                              const std::optional<QDateTime> &signingTime) const
    {
        // The order matters: the manifest is made from the files, then the signature from the
        // exact bytes of the manifest. Changing a member of the returned package later does not
        // update the others, which the rows about altered packages rely on.
        TestPackage package{files, TestPackage::manifestOf(files), {}};
        package.signature = signDetached(package.manifest, signer, {m_intermediate}, signingTime);
        return package;
    }
    // The plain good case: signed an hour ago by m_signer, well inside its validity of a year to
    // either side of m_now.
    TestPackage signedPackage(const Files &files = passFiles()) const
    {
        return signedPackage(files, m_signer, m_now.addSecs(-3600));
    }

    // Read from the clock once, so that validity periods, signing times and the dates expected in
    // signer() are all offsets from the same moment.
    QDateTime m_now;
    // The chain, each issued by the one before. Signatures carry the intermediate along, while the
    // root reaches verify() as a trust anchor.
    TestIdentity m_root;
    TestIdentity m_intermediate;
    TestIdentity m_signer;
};

void tst_Verification::initTestCase()
{
    m_now = QDateTime::currentDateTimeUtc();
    // The validity periods nest: ten years either side for the root, five for the intermediate,
    // one for the signer. That leaves room for a certificate that ran out a year ago under an
    // issuer that is still valid.
    m_root = issueIdentity({QStringLiteral("Test Root"), {}, {}, QStringLiteral("Ticova Tests")}, nullptr, true,
                           m_now.addYears(-10), m_now.addYears(10));
    m_intermediate = issueIdentity({QStringLiteral("Test Pass Issuer"), {}, {}, QStringLiteral("Ticova Tests")},
                                   &m_root, true, m_now.addYears(-5), m_now.addYears(5));
    // The subject lists common name, pass type identifier, team identifier and organization, in
    // this order; signer() expects to read the same four values back.
    m_signer = passCertificate({QStringLiteral("Pass Type ID: pass.com.example.ticket"), passTypeIdentifier,
                                teamIdentifier, QStringLiteral("Example Events Ltd")},
                               m_intermediate, m_now.addYears(-1), m_now.addYears(1));
}

void tst_Verification::verify_data()
{
    // Each row streams its values in the order of these columns. An empty finding means that
    // verify() tolerates no finding at all.
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QList<QByteArray>>("anchors");
    QTest::addColumn<Verification::Status>("status");
    QTest::addColumn<QString>("finding");

    const QList<QByteArray> root{m_root.der()};
    const QDateTime signedAt = m_now.addSecs(-3600);
    // The rows that alter something copy this package, so it must itself verify; the first row
    // shows that it does.
    const TestPackage good = signedPackage();

    QTest::newRow("anchored at the root") << good.data() << root << Verification::Verified << QString();
    // The root is not given here: trust may end at an intermediate that is itself an anchor.
    QTest::newRow("anchored at the pinned intermediate")
        << good.data() << QList<QByteArray>{m_intermediate.der()} << Verification::Verified << QString();
    // One list item holds two PEM certificates back to back, so an anchor item may be a bundle and
    // not just a single certificate.
    QTest::newRow("PEM anchor among others")
        << good.data() << QList<QByteArray>{m_intermediate.pem() + m_root.pem()} << Verification::Verified << QString();
    {
        // The algorithm is given because manifestOf() uses SHA-1 otherwise, as the findings below
        // show.
        TestPackage package{passFiles(), TestPackage::manifestOf(passFiles(), QCryptographicHash::Sha256), {}};
        // Replaces digest by digest instead of raising the whole manifest to upper case, which
        // would change the file names too. The signature has to follow, since it covers the
        // changed bytes.
        for (const auto &[name, content] : passFiles()) {
            const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
            package.manifest.replace(digest, digest.toUpper());
        }
        package.signature = signDetached(package.manifest, m_signer, {m_intermediate}, signedAt);
        QTest::newRow("SHA-256 digests in upper case") << package.data() << root << Verification::Verified << QString();
    }
    // Without a signing time the certificate is judged by the present, at which m_signer is valid.
    QTest::newRow("no signing time: checked now")
        << signedPackage(passFiles(), m_signer, std::nullopt).data() << root << Verification::Verified << QString();
    {
        // Valid from three years ago until one year ago. The next three rows differ only in when
        // it signed: two years ago is inside that period, an hour ago is after it, and no time at
        // all means now.
        const TestIdentity expired = passCertificate({QStringLiteral("Old"), passTypeIdentifier, teamIdentifier, {}},
                                                     m_intermediate, m_now.addYears(-3), m_now.addYears(-1));
        QTest::newRow("expired since, valid at the signing time")
            << signedPackage(passFiles(), expired, m_now.addYears(-2)).data() << root << Verification::Verified
            << QString();
        QTest::newRow("expired signer") << signedPackage(passFiles(), expired, signedAt).data() << root
                                        << Verification::NotTrusted
                                        << QStringLiteral("certificate \"Old\": expired on");
        // The finding has to say that the time of verification was used, as there is no signing
        // time to blame.
        QTest::newRow("expired signer, no signing time")
            << signedPackage(passFiles(), expired, std::nullopt).data() << root << Verification::NotTrusted
            << QStringLiteral("before it was checked at the time of verification");
    }

    // The package changed after signing.
    {
        // Only the files change; manifest and signature stay those of the good package. The
        // content is empty but not null, so the entry remains in the archive and fails by its
        // digest rather than as missing.
        TestPackage package = good;
        package.files = with(package.files, QStringLiteral("icon.png"), QByteArray(""));
        QTest::newRow("image emptied") << package.data() << root << Verification::Altered
                                       << QStringLiteral("icon.png: content does not match its SHA-1");
    }
    {
        // Only the last letter changes, from n to N. The length stays the same, so a comparison of
        // sizes would not notice.
        TestPackage package = good;
        package.files = with(package.files, QStringLiteral("icon.png"), "\x89PNG icoN");
        QTest::newRow("changed byte in an image") << package.data() << root << Verification::Altered
                                                  << QStringLiteral("icon.png: content does not match its SHA-1");
    }
    {
        // The digests listed still match, so this is found only by also going from the archive's
        // files back to the manifest.
        TestPackage package = good;
        package.files = with(package.files, QStringLiteral("en.lproj/pass.strings"), "\"a\" = \"b\";");
        QTest::newRow("extra file") << package.data() << root << Verification::Altered
                                    << QStringLiteral("en.lproj/pass.strings: in the package but not listed");
    }
    {
        // The opposite direction: the manifest names a file that the archive lacks.
        TestPackage package = good;
        package.files = without(package.files, QStringLiteral("logo@2x.png"));
        QTest::newRow("removed file") << package.data() << root << Verification::Altered
                                      << QStringLiteral("logo@2x.png: listed in manifest.json but missing");
    }
    {
        // Here files and manifest agree with each other again, which leaves the signature as the
        // one thing that does not fit.
        TestPackage package = good;
        package.files = with(package.files, QStringLiteral("icon.png"), "\x89PNG other icon");
        package.manifest = TestPackage::manifestOf(package.files);
        QTest::newRow("manifest changed after signing")
            << package.data() << root << Verification::Altered
            << QStringLiteral("signature: does not match the bytes of manifest.json");
    }

    // Signed, but not by the trusted issuer for this pass.
    {
        const TestIdentity foreignRoot = issueIdentity({QStringLiteral("Forger"), {}, {}, {}}, nullptr, true,
                                                       m_now.addYears(-1), m_now.addYears(1));
        // Has the same subject as m_signer, letter for letter, so names alone cannot tell the two
        // apart; only the chain differs.
        const TestIdentity forged
            = passCertificate({QStringLiteral("Pass Type ID: pass.com.example.ticket"), passTypeIdentifier,
                               teamIdentifier, QStringLiteral("Example Events Ltd")},
                              foreignRoot, m_now.addYears(-1), m_now.addYears(1));
        // The signature brings its own root along. Being carried in the signature must not make a
        // certificate trusted, only the anchors passed to verify() do that.
        TestPackage package{passFiles(), TestPackage::manifestOf(passFiles()), {}};
        package.signature = signDetached(package.manifest, forged, {foreignRoot}, signedAt);
        QTest::newRow("re-signed with another key")
            << package.data() << root << Verification::NotTrusted << QStringLiteral("\": not trusted: ");
    }
    // Issued by the real intermediate, so the chain holds and the rows below fail for the
    // identifiers alone.
    const auto signerWith = [this](const QString &userId, const QString &team) {
        return passCertificate({QStringLiteral("Someone"), userId, team, {}}, m_intermediate, m_now.addYears(-1),
                               m_now.addYears(1));
    };
    QTest::newRow("signer's UID differs from pass.json")
        << signedPackage(passFiles(), signerWith(QStringLiteral("pass.com.example.other"), teamIdentifier), signedAt)
               .data()
        << root << Verification::NotTrusted
        << QStringLiteral("pass type identifier \"pass.com.example.other\" differs from pass.json's "
                          "\"pass.com.example.ticket\"");
    QTest::newRow("signer's OU differs from pass.json")
        << signedPackage(passFiles(), signerWith(passTypeIdentifier, QStringLiteral("OTHERTEAM")), signedAt).data()
        << root << Verification::NotTrusted << QStringLiteral("team identifier \"OTHERTEAM\" differs");
    // An empty UID is reported as absent, not as one that differs from pass.json.
    QTest::newRow("signer without UID") << signedPackage(passFiles(), signerWith({}, teamIdentifier), signedAt).data()
                                        << root << Verification::NotTrusted
                                        << QStringLiteral("names no pass type identifier (UID)");
    // An empty list of anchors trusts nobody, even for a package that is otherwise good.
    QTest::newRow("no anchors") << good.data() << QList<QByteArray>() << Verification::NotTrusted
                                << QStringLiteral("signature: no trust anchors were given");
    // Findings count anchors from 1, so the first item of the list is "trust anchor 1".
    QTest::newRow("anchor that is no certificate")
        << good.data() << QList<QByteArray>{QByteArrayLiteral("not a certificate")} << Verification::NotTrusted
        << QStringLiteral("trust anchor 1: not a PEM or DER certificate");
    {
        // Two authorities that issued each other's certificates; neither reaches the anchor.
        const TestIdentity first = issueIdentity({QStringLiteral("Loop A"), {}, {}, {}}, nullptr, true,
                                                 m_now.addYears(-1), m_now.addYears(1));
        // Issuers lead from "Looped" to "Loop B", to "Loop A" and to "Loop B" again. Building the
        // chain has to come to an end and report a lack of trust.
        const TestIdentity second = issueIdentity({QStringLiteral("Loop B"), {}, {}, {}}, &first, true,
                                                  m_now.addYears(-1), m_now.addYears(1));
        // "Loop A" again, with the same key, now issued by "Loop B".
        const TestIdentity firstAgain = issueIdentity({QStringLiteral("Loop A"), {}, {}, {}}, &second, true,
                                                      m_now.addYears(-1), m_now.addYears(1), first.key);
        const TestIdentity looped = passCertificate({QStringLiteral("Looped"), passTypeIdentifier, teamIdentifier, {}},
                                                    second, m_now.addYears(-1), m_now.addYears(1));
        // Carries the "Loop A" that was issued by "Loop B", not the one without an issuer, as that
        // one would end the circle.
        TestPackage package{passFiles(), TestPackage::manifestOf(passFiles()), {}};
        package.signature = signDetached(package.manifest, looped, {firstAgain, second}, signedAt);
        QTest::newRow("chain that loops")
            << package.data() << root << Verification::NotTrusted << QStringLiteral("not trusted");
    }

    // Missing or broken signatures.
    {
        // A null array leaves the signature out of the archive. The empty but non-null one further
        // down is a signature file of no bytes, which is Malformed instead of Unsigned.
        TestPackage package = good;
        package.signature = QByteArray();
        QTest::newRow("no signature") << package.data() << root << Verification::Unsigned
                                      << QStringLiteral("signature: missing; the package is not signed");
        package.signature = QByteArrayLiteral("garbage that is no DER at all");
        // The rows share one package whose signature is replaced in between; data() builds the
        // bytes at once, so each row keeps its own.
        QTest::newRow("garbage signature")
            << package.data() << root << Verification::Malformed << QStringLiteral("signature: not CMS signed data");
        package.signature = good.signature.left(good.signature.size() / 2);
        QTest::newRow("truncated signature")
            << package.data() << root << Verification::Malformed << QStringLiteral("signature: not CMS signed data");
        package.signature = QByteArray(qsizetype(1024) * 1024, '\x30');
        // At 1,048,576 bytes the size itself must be the finding, not the failure to parse the
        // content.
        QTest::newRow("enormous signature")
            << package.data() << root << Verification::Malformed << QStringLiteral("signature: is larger than");
        package.signature = QByteArray("");
        QTest::newRow("empty signature") << package.data() << root << Verification::Malformed
                                         << QStringLiteral("signature: not CMS signed data");
        package.signature = m_root.der();
        // A well-formed DER structure of the wrong kind: being readable DER is not enough.
        QTest::newRow("a certificate as signature")
            << package.data() << root << Verification::Malformed << QStringLiteral("signature: not CMS signed data");
    }

    // Broken manifests; the signature covers them, so only the manifest's own finding matters.
    const auto withManifest = [this, signedAt](const Files &files, const QByteArray &manifest) {
        // Signs whatever manifest it is given, valid or not, and does not check that it fits the
        // files.
        TestPackage package{files, manifest, {}};
        package.signature = signDetached(manifest, m_signer, {m_intermediate}, signedAt);
        return package.data();
    };
    // The rows below edit copies of this, because replace() changes an array in place.
    const QByteArray goodManifest = good.manifest;
    {
        TestPackage package = good;
        package.manifest = QByteArray();
        QTest::newRow("no manifest") << package.data() << root << Verification::Malformed
                                     << QStringLiteral("manifest.json: missing");
    }
    // Cut off after the first colon, whereas the next row is complete JSON of the wrong type.
    QTest::newRow("manifest not JSON") << withManifest(passFiles(), "{\"pass.json\": ") << root
                                       << Verification::Malformed << QStringLiteral("manifest.json: not valid JSON");
    QTest::newRow("manifest an array") << withManifest(passFiles(), "[\"pass.json\"]") << root
                                       << Verification::Malformed << QStringLiteral("manifest.json: not a JSON object");
    // The manifest is one flat object with a single opening brace, so the replacement inserts
    // exactly one member at its front. The file extra.png is really added, which leaves the number
    // 12 as the only fault.
    QTest::newRow("non-text digest") << withManifest(with(passFiles(), QStringLiteral("extra.png"), "x"),
                                                     QByteArray(goodManifest).replace("{", "{\"extra.png\": 12, "))
                                     << root << Verification::Malformed
                                     << QStringLiteral("extra.png: its entry in manifest.json is not a text");
    // A parser that keeps one value for each key would hide the second entry, so repeated names
    // have to be looked for separately.
    QTest::newRow("duplicate names") << withManifest(passFiles(),
                                                     QByteArray(goodManifest).replace("{", "{\"icon.png\": \"00\", "))
                                     << root << Verification::Malformed
                                     << QStringLiteral("manifest.json: lists \"icon.png\" more than once");
    // The file is in the archive and its digest is right, so nothing but the path can be refused.
    QTest::newRow("name climbing out")
        << withManifest(with(passFiles(), QStringLiteral("../evil.png"), "x"),
                        TestPackage::manifestOf(with(passFiles(), QStringLiteral("../evil.png"), "x")))
        << root << Verification::Malformed
        << QStringLiteral("manifest.json: lists \"../evil.png\", which is no path inside a package");
    QTest::newRow("name from the root") << withManifest(
        passFiles(), QByteArray(goodManifest).replace("\"icon.png\"", "\"/icon.png\""))
                                        << root << Verification::Malformed
                                        << QStringLiteral("lists \"/icon.png\", which is no path");
    // Two more digits make 42 characters. The search text expects no space after the colon, as
    // manifestOf() writes it; with a space nothing would be replaced and the row would carry a
    // good manifest.
    QTest::newRow("digest of the wrong length")
        << withManifest(passFiles(), QByteArray(goodManifest).replace("\"icon.png\":\"", "\"icon.png\":\"00")) << root
        << Verification::Malformed
        << QStringLiteral("icon.png: its digest in manifest.json is not 40 (SHA-1) or 64 (SHA-256)");
    {
        // Must hash the same bytes as icon.png in passFiles(), or the replacement finds nothing.
        // The g takes the place of the first digit, so the length stays 40 and only the character
        // is wrong.
        const QByteArray digest = QCryptographicHash::hash("\x89PNG icon", QCryptographicHash::Sha1).toHex();
        QTest::newRow("digest not hex") << withManifest(
            passFiles(), QByteArray(goodManifest).replace(digest, QByteArray("g" + digest.mid(1))))
                                        << root << Verification::Malformed
                                        << QStringLiteral("icon.png: its digest in manifest.json is not 40");
    }
    // Bounded work: a manifest of thousands of names, a signature stuffed with certificates.
    {
        // Written by hand as text: 5000 members f0 to f4999 with digests of proper form, then the
        // good manifest without its opening brace, which also closes the object. That makes 5004
        // names, above the limit of 4096.
        QByteArray manifest = "{";
        for (int i = 0; i < 5000; ++i)
            manifest += "\"f" + QByteArray::number(i) + "\": \"" + QByteArray(40, '0') + "\", ";
        manifest += goodManifest.mid(1);
        QTest::newRow("manifest of too many names")
            << withManifest(passFiles(), manifest) << root << Verification::Malformed
            << QStringLiteral("manifest.json: lists more than 4096 files");
        // The intermediate and 16 fillers are 17 certificates; with the signer's own the signature
        // holds the 18 that the finding names.
        QList<TestIdentity> stuffed{m_intermediate};
        for (int i = 0; i < 16; ++i)
            stuffed.append(issueIdentity({QStringLiteral("Filler %1").arg(i), {}, {}, {}}, nullptr, true,
                                         m_now.addYears(-1), m_now.addYears(1)));
        TestPackage package{passFiles(), goodManifest, {}};
        package.signature = signDetached(goodManifest, m_signer, stuffed, signedAt);
        QTest::newRow("signature of too many certificates")
            << package.data() << root << Verification::Malformed
            << QStringLiteral("signature: holds 18 certificates, more than the 16 allowed");
    }
    // Begins like a ZIP archive and then stops, so opening it fails before any manifest or
    // signature can be read.
    QTest::newRow("not a package") << QByteArrayLiteral("PK\x03\x04 but nothing more") << root
                                   << Verification::Malformed << QStringLiteral("package: does not load as a pass");
    {
        // Manifest and signature are made after the removal and fit the three files left, so the
        // archive is consistent and still no pass.
        Files noPass = without(passFiles(), QStringLiteral("pass.json"));
        TestPackage package{noPass, TestPackage::manifestOf(noPass), {}};
        package.signature = signDetached(package.manifest, m_signer, {m_intermediate}, signedAt);
        QTest::newRow("signed archive without pass.json")
            << package.data() << root << Verification::Malformed << QStringLiteral("package: does not load as a pass");
    }
}

void tst_Verification::verify()
{
    // Names and types have to match the columns of verify_data(), as QFETCH looks them up at run
    // time.
    QFETCH(QByteArray, package);
    QFETCH(QList<QByteArray>, anchors);
    QFETCH(Verification::Status, status);
    QFETCH(QString, finding);

    const Verification verification = Verification::verify(package, anchors);
    const QStringList findings = verification.findings();
    // Findings are compared before the status, so that a failing row prints what verification
    // said.
    if (finding.isEmpty()) {
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    } else {
        // A part of one line is enough, and other findings may stand beside it; rows with several
        // consequences name just the one they are about.
        QVERIFY2(std::any_of(findings.cbegin(), findings.cend(),
                             [&](const QString &line) { return line.contains(finding); }),
                 qPrintable(findings.join(u'\n')));
    }
    QCOMPARE(verification.status(), status);
    // isVerified() has to be true for the status Verified and for no other.
    QCOMPARE(verification.isVerified(), status == Verification::Verified);
}

void tst_Verification::signer()
{
    const QDateTime signedAt = m_now.addSecs(-3600);
    const Verification verified = Verification::verify(signedPackage().data(), {m_root.der()});
    QVERIFY(verified.hasSigner());
    const Verification::Signer signer = verified.signer();
    QCOMPARE(signer.passTypeIdentifier, passTypeIdentifier);
    QCOMPARE(signer.teamIdentifier, teamIdentifier);
    QCOMPARE(signer.organization, QStringLiteral("Example Events Ltd"));
    QCOMPARE(signer.commonName, QStringLiteral("Pass Type ID: pass.com.example.ticket"));
    // Certificates and signing times hold whole seconds, so the milliseconds are taken off:
    // 12:00:00.750 is expected back as 12:00:00.000. Adding years does not change them, so those
    // of m_now serve for both ends.
    QCOMPARE(signer.validFrom, m_now.addYears(-1).addMSecs(-m_now.time().msec()));
    QCOMPARE(signer.validUntil, m_now.addYears(1).addMSecs(-m_now.time().msec()));
    QCOMPARE(signer.signingTime, signedAt.addMSecs(-signedAt.time().msec()));
    QVERIFY(signer.passTypeIdentifierMatches);
    QVERIFY(signer.teamIdentifierMatches);

    // The signer is known even when it is not trusted; without a signing time there is none.
    const Verification untrusted = Verification::verify(signedPackage(passFiles(), m_signer, std::nullopt).data(), {});
    QVERIFY(untrusted.hasSigner());
    QCOMPARE(untrusted.signer().teamIdentifier, teamIdentifier);
    QVERIFY(!untrusted.signer().signingTime.isValid());

    // Packs pass.json without a manifest or signature. With no signer the details come back empty.
    const Verification unsigned_ = Verification::verify(passPackage(passFiles().first().second), {m_root.der()});
    QVERIFY(!unsigned_.hasSigner());
    QCOMPARE(unsigned_.signer().passTypeIdentifier, QString());
}

// Verifying a loaded pass reads its own archive and gives what verifying its bytes gives.
void tst_Verification::loadedPass()
{
    TestPackage package = signedPackage();
    // fromData() hands over a raw pointer that the caller owns.
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromData(package.data()));
    QVERIFY(pass);
    QCOMPARE(Verification::verify(*pass, {m_root.der()}).status(), Verification::Verified);
    // The pass's own images still read after verification went through its archive.
    QVERIFY(pass->hasIcon());

    package.files = with(package.files, QStringLiteral("icon.png"), "changed");
    // Loading does not verify: a pass with an altered image still loads, and only verification
    // tells.
    const std::unique_ptr<Ticova::Pass> changed(Ticova::Pass::fromData(package.data()));
    QVERIFY(changed);
    const Verification verification = Verification::verify(*changed, {m_root.der()});
    QCOMPARE(verification.status(), Verification::Altered);
    QCOMPARE(verification.findings(), Verification::verify(package.data(), {m_root.der()}).findings());

    // Made from a type instead of data, so it has no archive to verify.
    const Ticova::Pass empty(Ticova::Pass::Generic);
    QCOMPARE(Verification::verify(empty, {m_root.der()}).status(), Verification::Malformed);
}

void tst_Verification::emptyResult()
{
    // A default result counts as not verified, so a variable that was never assigned cannot pass
    // for a good one.
    const Verification empty;
    QCOMPARE(empty.status(), Verification::Malformed);
    QVERIFY(!empty.isVerified());
    QVERIFY(empty.findings().isEmpty());
    QVERIFY(!empty.hasSigner());

    // The copy is taken before the move, so both must hold the full result on their own; the
    // source is not looked at again.
    Verification moved = Verification::verify(signedPackage().data(), {m_root.der()});
    const Verification copy = moved;
    const Verification taken = std::move(moved);
    QCOMPARE(copy.status(), Verification::Verified);
    QCOMPARE(taken.status(), Verification::Verified);
}

// Needs no GUI application. The .moc file is included because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(tst_Verification)
#include "tst_verification.moc"
