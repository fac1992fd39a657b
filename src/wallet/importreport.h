// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "wallet.h"

#include <QString>

#include <memory>

namespace Ticova {

class ImportReportPrivate;

//! What an import did with one pass, as a value that QML reads: outcome, identity and reason.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT ImportReport
{
    Q_GADGET
    Q_PROPERTY(Ticova::Wallet::Outcome outcome READ outcome)
    Q_PROPERTY(QString passId READ passId)
    Q_PROPERTY(QString passTypeIdentifier READ passTypeIdentifier)
    Q_PROPERTY(QString serialNumber READ serialNumber)
    Q_PROPERTY(QString source READ source)
    Q_PROPERTY(QString reason READ reason)

public:
    ImportReport();
    explicit ImportReport(const Wallet::ImportResult &result);
    ImportReport(const ImportReport &other);
    ImportReport(ImportReport &&other) noexcept;
    ImportReport &operator=(const ImportReport &other);
    ImportReport &operator=(ImportReport &&other) noexcept;
    ~ImportReport();

    Wallet::Outcome outcome() const;
    //! "passTypeIdentifier/serialNumber"; empty when the pass could not be loaded.
    QString passId() const;
    QString passTypeIdentifier() const;
    QString serialNumber() const;
    QString source() const;
    QString reason() const;

private:
    std::shared_ptr<const ImportReportPrivate> d;
};

}
