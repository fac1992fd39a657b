// SPDX-License-Identifier: MIT
// The verification guide's example: check a pass against the certificates named after it.
#include <Ticova/pass.h>
#include <Ticova/verification.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass)
        return 1;
    QTextStream out(stdout);

    //! [verify]
    // The certificates the application trusts: a root, or the issuer's intermediate to pin it.
    QList<QByteArray> anchors;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (file.open(QIODevice::ReadOnly))
            anchors.append(file.readAll());
    }
    const Ticova::Verification verification = Ticova::Verification::verify(*pass, anchors);
    if (verification.isVerified()) {
        const Ticova::Verification::Signer signer = verification.signer();
        out << "Signed by team " << signer.teamIdentifier << " for " << signer.passTypeIdentifier << '\n';
    } else {
        // One line per problem, such as "logo.png: content does not match its SHA-1 digest in manifest.json".
        const QStringList findings = verification.findings();
        for (const QString &finding : findings)
            out << finding << '\n';
    }
    //! [verify]

    return 0;
}
