// SPDX-License-Identifier: MIT
#include "verify.h"
#include "command.h"
#include "common.h"

#include <Ticova/pass.h>
#include <Ticova/passes.h>
#include <Ticova/passloader.h>
#include <Ticova/verification.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "verify".
struct Words
{
    // Gives the struct a static tr(), which lets the free functions below translate without a
    // QObject. The context must equal the one in the QT_TRANSLATE_NOOP entries of statusWords, or
    // their lookups would find no translation.
    Q_DECLARE_TR_FUNCTIONS(verify)
};

}
using Ticova::Verification;

namespace {

// Indexed by Verification::Status.
constexpr const char *statusWords[] = {
    QT_TRANSLATE_NOOP("verify", "verified"),  QT_TRANSLATE_NOOP("verify", "signed but not trusted"),
    QT_TRANSLATE_NOOP("verify", "unsigned"),  QT_TRANSLATE_NOOP("verify", "altered"),
    QT_TRANSLATE_NOOP("verify", "malformed"),
};

// Takes the enumerator's own name through the meta-object, so NotTrusted becomes "NotTrusted" in
// any language. Renaming an enumerator therefore changes the JSON output.
QString statusKey(Verification::Status status)
{
    return QString::fromLatin1(QMetaEnum::fromType<Verification::Status>().valueToKey(status));
}

// Covers certificate dates that are missing or could not be read; an invalid QDateTime would
// otherwise print as an empty string.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : Words::tr("unknown");
}

QString matchText(bool matches)
{
    return matches ? Words::tr("matches pass.json") : Words::tr("differs from pass.json");
}

// Writes the text form of one result, with indent in front of each line. A single pass uses an
// empty indent and a bundle entry two spaces; signer details and findings go two spaces deeper
// still.
void printVerification(QTextStream &out, const Verification &verification, const QString &indent)
{
    // The status is a direct index into statusWords, with no range check: a new enumerator needs a
    // word at the matching position. The array holds source strings, and the translation happens
    // here, at run time.
    out << indent << Words::tr("Status: %1").arg(Words::tr(statusWords[verification.status()])) << '\n';
    if (verification.hasSigner()) {
        const Verification::Signer signer = verification.signer();
        out << indent << Words::tr("Signer: %1").arg(signer.commonName) << '\n';
        // The two-argument arg() fills both places in one pass, so a "%2" inside a certificate's
        // text is printed as it stands and not taken for a placeholder.
        out << indent << "  "
            << Words::tr("Pass type: %1 (%2)")
                   .arg(signer.passTypeIdentifier, matchText(signer.passTypeIdentifierMatches))
            << '\n';
        out << indent << "  "
            << Words::tr("Team: %1 (%2)").arg(signer.teamIdentifier, matchText(signer.teamIdentifierMatches)) << '\n';
        out << indent << "  " << Words::tr("Organization: %1").arg(signer.organization) << '\n';
        out << indent << "  "
            << Words::tr("Valid: %1 to %2").arg(timeText(signer.validFrom), timeText(signer.validUntil)) << '\n';
        // An absent signing time gets words of its own, not the "unknown" that timeText() would
        // give.
        out << indent << "  "
            << Words::tr("Signed: %1")
                   .arg(signer.signingTime.isValid() ? timeText(signer.signingTime) : Words::tr("no signing time"))
            << '\n';
    }
    const QStringList findings = verification.findings();
    if (!findings.isEmpty()) {
        out << indent << Words::tr("Findings:") << '\n';
        for (const QString &finding : findings)
            out << indent << "  " << finding << '\n';
    }
}

// Builds the JSON form of one result. Its keys and status are untranslated, while the findings are
// the same strings that the text form prints. runVerify() adds a name to it for bundle entries.
QJsonObject verificationJson(const Verification &verification)
{
    QJsonObject object{
        {u"status"_s,   statusKey(verification.status())                   },
        {u"verified"_s, verification.isVerified()                          },
        {u"findings"_s, QJsonArray::fromStringList(verification.findings())},
    };
    if (verification.hasSigner()) {
        const Verification::Signer signer = verification.signer();
        // Invalid dates differ by field: validFrom and validUntil become empty strings, while
        // signingTime becomes null.
        object.insert(
            u"signer"_s,
            QJsonObject{
                {u"passTypeIdentifier"_s,        signer.passTypeIdentifier                                         },
                {u"teamIdentifier"_s,            signer.teamIdentifier                                             },
                {u"organization"_s,              signer.organization                                               },
                {u"commonName"_s,                signer.commonName                                                 },
                {u"validFrom"_s,                 signer.validFrom.toString(Qt::ISODate)                            },
                {u"validUntil"_s,                signer.validUntil.toString(Qt::ISODate)                           },
                {u"signingTime"_s,
                 signer.signingTime.isValid() ? QJsonValue(signer.signingTime.toString(Qt::ISODate)) : QJsonValue()},
                {u"passTypeIdentifierMatches"_s, signer.passTypeIdentifierMatches                                  },
                {u"teamIdentifierMatches"_s,     signer.teamIdentifierMatches                                      },
        });
    } else {
        // The key is present even without a signer, as null, so a reader can tell "no signer"
        // without testing for a missing member.
        object.insert(u"signer"_s, QJsonValue());
    }
    return object;
}

}

// Condenses a result to one line. It verifies with an empty list of anchors, which is why the
// untrusted case points to ticova verify --ca.
QString verificationLine(const Ticova::Pass &pass)
{
    const Verification verification = Verification::verify(pass, {});
    const QString words = Words::tr(statusWords[verification.status()]);
    // Tested before the findings, so for an untrusted pass with a signer the line names the team
    // and leaves any findings out.
    if (verification.status() == Verification::NotTrusted && verification.hasSigner()) {
        return Words::tr("%1, by team %2 (check the issuer with ticova verify --ca)")
            .arg(words, verification.signer().teamIdentifier);
    }
    const QStringList findings = verification.findings();
    if (findings.isEmpty())
        return words;
    if (findings.size() == 1)
        return Words::tr("%1 (%2)").arg(words, findings.constFirst());
    // tr() replaces %n with the count and picks the plural form; arg() then fills the rest. With
    // three findings the line shows the first and says 2 more.
    return Words::tr("%1 (%2, and %n more)", nullptr, int(findings.size() - 1)).arg(words, findings.constFirst());
}

// Handles a single pass and a bundle in separate branches that share the parsed options and
// anchors. The exit code depends on the verification alone, not on the choice of text or JSON.
int runVerify(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                Words::tr("Checks that a pass, or each pass of a bundle, is intact and signed by an issuer whose "
                          "certificate chain reaches one of the --ca certificates.\n"
                          "Exit codes: 0 verified, 1 unreadable, 2 usage error, 3 not verified."));
    parser.addOption(
        {u"ca"_s, Words::tr("Trust the certificate (PEM or DER) in FILE; may be given several times."), u"FILE"_s});
    parser.addOption({u"json"_s, Words::tr("Print the result as JSON.")});
    parser.addPositionalArgument(u"PASS|BUNDLE"_s, Words::tr("The .pkpass or .pkpasses file to verify."));
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 1, 1))
        return Usage;

    QList<QByteArray> anchors;
    // Done before the pass is opened, so a failure to read the anchors ends as a usage error and
    // not as a verdict on the pass.
    if (!readTrustAnchors(parser, &anchors))
        return Usage;

    const QString path = parser.positionalArguments().constFirst();
    const bool json = parser.isSet(u"json"_s);
    QTextStream out(stdout);
    // A bundle lists pass packages and holds no pass.json of its own; anything else is read as a pass.
    if (Ticova::PassLoader::packageKindOfFile(path) != Ticova::PassLoader::PassBundle) {
        const std::unique_ptr<Ticova::Pass> pass = loadPass(path);
        if (!pass)
            return Unreadable;
        const Verification verification = Verification::verify(*pass, anchors);
        if (json)
            out << QJsonDocument(verificationJson(verification)).toJson();
        else
            printVerification(out, verification, QString());
        return verification.isVerified() ? Success : NotVerified;
    }

    const std::unique_ptr<Ticova::Passes> bundle = loadBundle(path);
    if (!bundle)
        return Unreadable;
    const QStringList entries = bundle->entries();
    // Collects the outcome over all entries: Unreadable outranks NotVerified, which outranks
    // Success.
    int exitCode = Success;
    QJsonArray results;
    for (const QString &name : entries) {
        QString entryReason;
        const std::unique_ptr<Ticova::Pass> pass = loadBundleEntry(*bundle, name, &entryReason);
        // An unreadable entry is reported in its place and the loop goes on, so the remaining
        // entries are still checked. Its JSON object holds only name and error, with no status
        // member.
        if (!pass) {
            exitCode = Unreadable;
            if (json)
                results.append(QJsonObject{
                    {u"name"_s,  name       },
                    {u"error"_s, entryReason}
                });
            else
                out << Words::tr("%1: not a readable pass: %2").arg(name, entryReason) << '\n';
            continue;
        }
        const Verification verification = Verification::verify(*pass, anchors);
        // The check for Success keeps NotVerified from replacing an earlier Unreadable. An
        // unverified entry followed by an unreadable one gives 3 and then 1; in the reverse order
        // the code stays 1.
        if (!verification.isVerified() && exitCode == Success)
            exitCode = NotVerified;
        if (json) {
            QJsonObject result = verificationJson(verification);
            result.insert(u"name"_s, name);
            results.append(result);
        } else {
            out << name << ":\n";
            printVerification(out, verification, u"  "_s);
        }
    }
    // Text was written entry by entry inside the loop, but JSON waits until here so that the
    // output is one document.
    if (json)
        out << QJsonDocument(QJsonObject{
                                 {u"entries"_s, results}
        })
                   .toJson();
    return exitCode;
}
