// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

// QML names of the library's wallet types, declared here so that the library itself needs no QML.

#include <Ticova/importreport.h>
#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include <QtQml/qqml.h>

//! WalletModel { directory: "..." } in QML; the roles and invokables of the class.
struct WalletModelForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(WalletModel)
    QML_FOREIGN(Ticova::WalletModel)
};

//! Wallet.Relevant, Wallet.Archived, ... for the model's "state" role.
struct WalletForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(Wallet)
    QML_UNCREATABLE("A wallet is opened by WalletModel")
    QML_FOREIGN(Ticova::Wallet)
};

//! What WalletModel.importFromUrl() reports for each pass: outcome, passId, reason, ...
struct ImportReportForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(importReport)
    QML_FOREIGN(Ticova::ImportReport)
};
