// SPDX-License-Identifier: MIT
// The updates guide's example: fetch the latest version of a pass and tell the user what changed.
#include <Ticova/changenotice.h>
#include <Ticova/pass.h>
#include <Ticova/passupdater.h>

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(fileName));
    if (!pass)
        return 1;
    // The Last-Modified of the previous update, stored beside the pass.
    const QByteArray lastModified = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    QTextStream out(stdout);
    int exitCode = 0;

    //! [update]
    Ticova::PassUpdater updater;
    QObject::connect(&updater, &Ticova::PassUpdater::finished, &app, [&](const Ticova::PassUpdate &update) {
        if (update.isUpdated()) {
            //! [changes]
            const QList<Ticova::ChangeNotice> notices = Ticova::ChangeNotice::between(*pass, *update.pass());
            for (const Ticova::ChangeNotice &notice : notices)
                out << notice.message() << '\n'; // "Gate changed to B14."
            //! [changes]
            QSaveFile file(fileName);
            if (!file.open(QIODevice::WriteOnly) || file.write(update.data()) != update.data().size() || !file.commit())
                exitCode = 1;
        } else if (update.status() != Ticova::PassUpdate::NotModified) {
            out << "No update: " << update.errorString() << '\n';
        }
        // Store update.lastModified() for the next call.
        app.quit();
    });
    updater.update(*pass, lastModified);
    //! [update]
    app.exec();
    return exitCode;
}
