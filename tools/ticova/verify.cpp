// SPDX-License-Identifier: MIT
#include "verify.h"
#include "command.h"
#include "common.h"

#include <Ticova/pass.h>
#include <Ticova/passes.h>
#include <Ticova/passloader.h>
#include <Ticova/verification.h>

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using Ticova::Verification;

namespace {

// Indexed by Verification::Status.
constexpr QLatin1String statusWords[] = {
    "verified"_L1, "signed but not trusted"_L1, "unsigned"_L1, "altered"_L1, "malformed"_L1,
};

QString statusKey(Verification::Status status)
{
    return QString::fromLatin1(QMetaEnum::fromType<Verification::Status>().valueToKey(status));
}

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : u"unknown"_s;
}

QString matchText(bool matches)
{
    return matches ? u"matches pass.json"_s : u"differs from pass.json"_s;
}

void printVerification(QTextStream &out, const Verification &verification, const QString &indent)
{
    out << indent << "Status: " << statusWords[verification.status()] << '\n';
    if (verification.hasSigner()) {
        const Verification::Signer signer = verification.signer();
        out << indent << "Signer: " << signer.commonName << '\n';
        out << indent << "  Pass type: " << signer.passTypeIdentifier << " ("
            << matchText(signer.passTypeIdentifierMatches) << ")\n";
        out << indent << "  Team: " << signer.teamIdentifier << " (" << matchText(signer.teamIdentifierMatches)
            << ")\n";
        out << indent << "  Organization: " << signer.organization << '\n';
        out << indent << "  Valid: " << timeText(signer.validFrom) << " to " << timeText(signer.validUntil) << '\n';
        out << indent
            << "  Signed: " << (signer.signingTime.isValid() ? timeText(signer.signingTime) : u"no signing time"_s)
            << '\n';
    }
    const QStringList findings = verification.findings();
    if (!findings.isEmpty()) {
        out << indent << "Findings:\n";
        for (const QString &finding : findings)
            out << indent << "  " << finding << '\n';
    }
}

QJsonObject verificationJson(const Verification &verification)
{
    QJsonObject object{
        {u"status"_s,   statusKey(verification.status())                   },
        {u"verified"_s, verification.isVerified()                          },
        {u"findings"_s, QJsonArray::fromStringList(verification.findings())},
    };
    if (verification.hasSigner()) {
        const Verification::Signer signer = verification.signer();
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
        object.insert(u"signer"_s, QJsonValue());
    }
    return object;
}

}

QString verificationLine(const Ticova::Pass &pass)
{
    const Verification verification = Verification::verify(pass, {});
    QString words = statusWords[verification.status()];
    if (verification.status() == Verification::NotTrusted && verification.hasSigner()) {
        return words + u", by team "_s + verification.signer().teamIdentifier
            + u" (check the issuer with ticova verify --ca)"_s;
    }
    const QStringList findings = verification.findings();
    if (findings.isEmpty())
        return words;
    const QString more = findings.size() > 1 ? u", and %1 more"_s.arg(findings.size() - 1) : QString();
    return words + u" ("_s + findings.constFirst() + more + u')';
}

int runVerify(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                u"Checks that a pass, or each pass of a bundle, is intact and signed by an issuer whose "
                "certificate chain reaches one of the --ca certificates.\n"
                "Exit codes: 0 verified, 1 unreadable, 2 usage error, 3 not verified."_s);
    parser.addOption(
        {u"ca"_s, u"Trust the certificate (PEM or DER) in FILE; may be given several times."_s, u"FILE"_s});
    parser.addOption({u"json"_s, u"Print the result as JSON."_s});
    parser.addPositionalArgument(u"PASS|BUNDLE"_s, u"The .pkpass or .pkpasses file to verify."_s);
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 1, 1))
        return Usage;

    QList<QByteArray> anchors;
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
    int exitCode = Success;
    QJsonArray results;
    for (const QString &name : entries) {
        QString entryReason;
        const std::unique_ptr<Ticova::Pass> pass = loadBundleEntry(*bundle, name, &entryReason);
        if (!pass) {
            exitCode = Unreadable;
            if (json)
                results.append(QJsonObject{
                    {u"name"_s,  name       },
                    {u"error"_s, entryReason}
                });
            else
                out << name << ": not a readable pass: " << entryReason << '\n';
            continue;
        }
        const Verification verification = Verification::verify(*pass, anchors);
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
    if (json)
        out << QJsonDocument(QJsonObject{
                                 {u"entries"_s, results}
        })
                   .toJson();
    return exitCode;
}
