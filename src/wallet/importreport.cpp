// SPDX-License-Identifier: MIT
#include "importreport.h"

namespace Ticova {

class ImportReportPrivate
{
public:
    Wallet::ImportResult result;
};

/*!
    \class Ticova::ImportReport
    \brief What an import did with one pass, as a value that QML reads.

    WalletModel::importFromUrl() returns one report per pass, so that QML tells the outcomes apart
    by value instead of by sentence. A report holds a copy of a Wallet::ImportResult:

    | Property | Type | Accessor |
    |---|---|---|
    | `outcome` | Ticova::Wallet::Outcome | outcome() |
    | `passId` | QString | passId() |
    | `passTypeIdentifier` | QString | passTypeIdentifier() |
    | `serialNumber` | QString | serialNumber() |
    | `source` | QString | source() |
    | `reason` | QString | reason() |

    The card module names the type \c importReport in QML; compare `outcome` with
    `Wallet.Added`, `Wallet.Replaced`, `Wallet.Unchanged` or `Wallet.Refused`.
*/

/*!
    Creates an empty report: Refused, without identity or reason.
*/
ImportReport::ImportReport()
    : d(std::make_shared<ImportReportPrivate>())
{
}

/*!
    Creates the report of \a result.
*/
ImportReport::ImportReport(const Wallet::ImportResult &result)
    : d(std::make_shared<ImportReportPrivate>(ImportReportPrivate{result}))
{
}

/*!
    Creates a copy of \a other that shares its data.
*/
ImportReport::ImportReport(const ImportReport &other) = default;

/*!
    Moves \a other into a new report; \a other is left without data and must be assigned to
    before it is read again.
*/
ImportReport::ImportReport(ImportReport &&other) noexcept = default;

/*!
    Makes this report a copy of \a other, sharing its data, and returns it.
*/
ImportReport &ImportReport::operator=(const ImportReport &other) = default;

/*!
    Moves \a other into this report and returns it; \a other is left without data.
*/
ImportReport &ImportReport::operator=(ImportReport &&other) noexcept = default;

/*!
    Destroys the report.
*/
ImportReport::~ImportReport() = default;

/*!
    Returns what the import did with the pass; Refused in an empty report.
*/
Wallet::Outcome ImportReport::outcome() const
{
    return d->result.outcome;
}

/*!
    Returns the pass's id, "passTypeIdentifier/serialNumber" as Wallet::Entry::id() makes it;
    empty when the pass could not be loaded.
*/
QString ImportReport::passId() const
{
    if (d->result.passTypeIdentifier.isEmpty())
        return QString();
    return d->result.passTypeIdentifier + u'/' + d->result.serialNumber;
}

/*!
    Returns the pass type identifier; empty when the pass could not be loaded.
*/
QString ImportReport::passTypeIdentifier() const
{
    return d->result.passTypeIdentifier;
}

/*!
    Returns the serial number; empty when the pass could not be loaded.
*/
QString ImportReport::serialNumber() const
{
    return d->result.serialNumber;
}

/*!
    Returns where the pass came from, as Wallet::ImportResult::source says.
*/
QString ImportReport::source() const
{
    return d->result.source;
}

/*!
    Returns why the pass was refused; empty for any other outcome.
*/
QString ImportReport::reason() const
{
    return d->result.reason;
}

}
