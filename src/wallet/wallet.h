// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <Ticova/pass.h>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Ticova {

class WalletPrivate;

//! A person's passes kept in a folder: each package's original bytes, and an index in SQLite.
class TICOVA_EXPORT Wallet : public QObject
{
    Q_OBJECT

public:
    //! What an import did with one pass.
    enum Outcome {
        Added,
        Replaced,
        Unchanged,
        Refused,
    };
    Q_ENUM(Outcome)

    //! Where a pass stands at a given moment; the wallet's order follows this one.
    enum State {
        Relevant,
        Upcoming,
        Undated,
        Past,
        Expired,
        Voided,
        Archived,
    };
    Q_ENUM(State)

    //! What kind of failure the last call met; errorString() says it in words.
    enum Error {
        NoError,
        OpenError,
        ReadError,
        WriteError,
    };
    Q_ENUM(Error)

    //! A time span in which a pass is relevant, as Relevance gives it; an invalid end makes it a moment.
    struct Window
    {
        QDateTime start;
        QDateTime end;
        QDateTime date; //!< the issuer's own date in the span, as RelevanceWindow::date() gives it
    };

    //! One pass as the index knows it, without loading its package.
    struct Entry
    {
        QString passTypeIdentifier;
        QString serialNumber;
        Pass::Type type = Pass::Generic;
        QString organizationName;
        QString description;
        QString logoText;
        QString groupingIdentifier;
        QColor backgroundColor; //!< invalid when the pass names none
        QColor foregroundColor;
        QColor labelColor;
        QDateTime expirationDate;
        bool voided = false;
        QList<Window> windows;
        //! The issuer's own date of the pass, as Relevance::date() gives it.
        QDateTime date;
        //! The pass's locations that have coordinates, and the radius around them in metres.
        QList<QGeoCoordinate> places;
        double maximumDistance = 0;
        QUrl webServiceUrl;
        QDateTime addedDate;
        QDateTime modifiedDate; //!< when these bytes were stored
        QString lastModified; //!< the web service's Last-Modified of the stored version
        bool archived = false;
        bool pinned = false;
        //! Filled by the listing for its moment.
        State state = Undated;
        //! The start of the window relevant at the listing's moment, else of the next one, else
        //! of the last one; invalid for a pass without dates.
        QDateTime nextRelevantDate;
        //! The issuer's own date in the window of nextRelevantDate, else that window's start.
        QDateTime nextDate;

        //! "passTypeIdentifier/serialNumber", as the ticova program names passes.
        QString id() const;
        bool isValid() const { return !passTypeIdentifier.isEmpty(); }
    };

    //! What became of one pass of an import.
    struct ImportResult
    {
        Outcome outcome = Refused;
        QString passTypeIdentifier;
        QString serialNumber;
        //! The file, or the bundle entry, the pass came from.
        QString source;
        //! Why the pass was refused, from the loader; empty otherwise.
        QString reason;
    };

    //! A wallet in the application's data location.
    explicit Wallet(QObject *parent = nullptr);
    //! A wallet in \a directory, made when missing.
    explicit Wallet(const QString &directory, QObject *parent = nullptr);
    ~Wallet() override;

    static QString defaultDirectory();
    QString directory() const;

    //! Opens the index, making and repairing what is needed; false with errorString() otherwise.
    bool open();
    bool isOpen() const;
    //! Whether the wallet opened for reading only: a read-only folder or index, or a full disk.
    bool isReadOnly() const;
    //! The failure of the last call; NoError after one that succeeded, however little it found.
    Error error() const;
    QString errorString() const;

    //! Imports a pass or a bundle of passes; one result per pass.
    QList<ImportResult> importFile(const QString &fileName);
    //! Imports many files, their packages in shared batches; one result per pass, in order.
    QList<ImportResult> importFiles(const QStringList &fileNames);
    QList<ImportResult> importData(const QByteArray &data, const QString &name = QString());
    QList<ImportResult> importDevice(QIODevice *device, const QString &name = QString());

    Q_INVOKABLE bool remove(const QString &passTypeIdentifier, const QString &serialNumber);
    Q_INVOKABLE bool setArchived(const QString &passTypeIdentifier, const QString &serialNumber, bool archived);
    Q_INVOKABLE bool setPinned(const QString &passTypeIdentifier, const QString &serialNumber, bool pinned);
    //! The same by the pass's id, "passTypeIdentifier/serialNumber", as Entry::id() makes it.
    Q_INVOKABLE bool remove(const QString &passId);
    Q_INVOKABLE bool setArchived(const QString &passId, bool archived);
    Q_INVOKABLE bool setPinned(const QString &passId, bool pinned);
    //! Records the web service's Last-Modified for the stored version of a pass.
    bool setLastModified(const QString &passTypeIdentifier, const QString &serialNumber, const QString &lastModified);
    //! The same with the header's bytes, the type PassUpdate::lastModified() has.
    bool setLastModified(const QString &passTypeIdentifier, const QString &serialNumber, const QByteArray &lastModified);
    //! The Last-Modified recorded for a pass, as the bytes to send back; empty when none.
    QByteArray lastModified(const QString &passTypeIdentifier, const QString &serialNumber) const;

    int count() const;
    //! Every pass, in the order a person expects at \a now, and at \a position when it is valid.
    QList<Entry> entries(const QDateTime &now = QDateTime::currentDateTimeUtc(),
                         const QGeoCoordinate &position = QGeoCoordinate()) const;
    //! The passes whose texts match every word of \a text, in the same order.
    QList<Entry> search(const QString &text, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                        const QGeoCoordinate &position = QGeoCoordinate()) const;
    //! The ids of the passes in the order of entries() at \a now, or of search() when \a text has
    //! words; reads a short row per pass, for views that read entries only as they show them.
    QStringList orderedIds(const QDateTime &now = QDateTime::currentDateTimeUtc(), const QString &text = QString(),
                           const QGeoCoordinate &position = QGeoCoordinate()) const;
    //! A page of that order for views that read it as they scroll: the passes at \a offset on,
    //! at most \a limit, before groups are brought together, each with the ids of its group.
    //! \a ok, when given, tells whether the index could be read.
    QList<QStringList> orderedPage(const QDateTime &now, const QString &text, int offset, int limit,
                                   bool *ok = nullptr) const;
    //! The first moment after \a now at which a pass changes its state; invalid when none will.
    QDateTime nextStateChange(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    //! The entries of the passes \a ids, in that order, with their state at \a now (and \a position).
    QList<Entry> entriesOf(const QStringList &ids, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                           const QGeoCoordinate &position = QGeoCoordinate()) const;
    //! The pass of that identity; invalid when the wallet does not hold it.
    Entry entry(const QString &passTypeIdentifier, const QString &serialNumber) const;

    //! The stored package, byte for byte; empty when missing.
    QByteArray packageData(const QString &passTypeIdentifier, const QString &serialNumber) const;
    //! Loads the stored pass; null when the wallet does not hold it.
    std::unique_ptr<Pass> loadPass(const QString &passTypeIdentifier, const QString &serialNumber) const;

    //! A .pkpasses bundle of the passes with the given ids ("type/serial"), or of all when empty.
    QByteArray exportBundle(const QStringList &ids = {}) const;
    //! Writes a bundle of \a ids (all when empty) to \a fileName; false with errorString() otherwise.
    bool exportBundle(const QString &fileName, const QStringList &ids = {});
    //! As above, naming in \a leftOut (id to reason) every pass that could not be included.
    bool exportBundle(const QString &fileName, const QStringList &ids, QMap<QString, QString> *leftOut);

    //! Splits an id made by Entry::id(); false when it has no "/".
    static bool splitId(const QString &id, QString *passTypeIdentifier, QString *serialNumber);
    //! Orders \a entries as the wallet does at \a now, keeping passes of one group together.
    static void arrange(QList<Entry> &entries, const QDateTime &now, const QGeoCoordinate &position = QGeoCoordinate());

Q_SIGNALS:
    //! Passes were added, replaced or removed, or their flags changed.
    void changed();

private:
    std::unique_ptr<WalletPrivate> d;
};

}
