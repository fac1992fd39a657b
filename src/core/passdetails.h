// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "field.h"
#include "semantictags.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace Ticova {

class Pass;
class PassDetailsPrivate;

//! An image the issuer serves from the web, named by its URL and checked by its SHA-256.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT RemoteImage
{
    Q_GADGET
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString sha256 READ sha256 CONSTANT)
    Q_PROPERTY(int scale READ scale CONSTANT)
    Q_PROPERTY(bool reuseExisting READ reuseExisting CONSTANT)

public:
    RemoteImage() = default;
    RemoteImage(const QString &name, const QJsonObject &source, bool reuseExisting);

    //! What the image shows, such as "headerImage" or "venueMap".
    QString name() const;
    QUrl url() const;
    //! Lower-case hex digits; empty when the pass gives no well-formed digest.
    QString sha256() const;
    int scale() const;
    //! Whether the pass's own image of that name serves instead.
    bool reuseExisting() const;

private:
    QString m_name;
    QUrl m_url;
    QString m_sha256;
    int m_scale = 1;
    bool m_reuseExisting = false;
};

//! A beacon near which the pass is relevant.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Beacon
{
    Q_GADGET
    Q_PROPERTY(QString proximityUUID READ proximityUUID CONSTANT)
    Q_PROPERTY(int major READ major CONSTANT)
    Q_PROPERTY(int minor READ minor CONSTANT)
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    Beacon() = default;
    explicit Beacon(const QJsonObject &obj);

    QString proximityUUID() const;
    //! -1 when the pass gives none.
    int major() const;
    //! -1 when the pass gives none.
    int minor() const;
    QString relevantText() const;

private:
    QJsonObject m_obj;
};

//! One further event or trip that the pass lists beside its own.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT UpcomingPassInformation
{
    Q_GADGET
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
    Q_PROPERTY(Ticova::EventDateInfo dateInformation READ dateInformation CONSTANT)
    Q_PROPERTY(Ticova::SemanticTags semantics READ semantics CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> additionalInfoFields READ additionalInfoFields CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> backFields READ backFields CONSTANT)
    Q_PROPERTY(QVariantMap urls READ urls CONSTANT)
    Q_PROPERTY(QList<Ticova::RemoteImage> images READ images CONSTANT)
    Q_PROPERTY(QList<qint64> auxiliaryStoreIdentifiers READ auxiliaryStoreIdentifiers CONSTANT)

public:
    UpcomingPassInformation();
    UpcomingPassInformation(const QJsonObject &obj, const Pass *pass);

    QString identifier() const;
    QString name() const;
    //! Such as "event".
    QString type() const;
    bool isActive() const;
    EventDateInfo dateInformation() const;
    SemanticTags semantics() const;
    QList<Field> additionalInfoFields() const;
    QList<Field> backFields() const;
    //! Links by their key, such as "parkingInformationURL"; e-mail as mailto:, phone as tel:.
    QVariantMap urls() const;
    QList<RemoteImage> images() const;
    QList<qint64> auxiliaryStoreIdentifiers() const;

private:
    std::shared_ptr<const SemanticObjectPrivate> d;
};

//! The keys of a pass beyond its fields, barcodes and images: additional information fields,
//! upcoming events, event guide and transit links, NFC, beacons and presentation hints.
//! Once its Pass is gone it reads as details without one.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT PassDetails
{
    Q_GADGET
    Q_PROPERTY(QList<Ticova::Field> additionalInfoFields READ additionalInfoFields CONSTANT)
    Q_PROPERTY(QList<Ticova::UpcomingPassInformation> upcomingPassInformation READ upcomingPassInformation CONSTANT)
    Q_PROPERTY(QString eventLogoText READ eventLogoText CONSTANT)
    Q_PROPERTY(bool hasFooterBackgroundColor READ hasFooterBackgroundColor CONSTANT)
    Q_PROPERTY(QColor footerBackgroundColor READ footerBackgroundColor CONSTANT)
    Q_PROPERTY(bool suppressHeaderDarkening READ suppressHeaderDarkening CONSTANT)
    Q_PROPERTY(bool useAutomaticColors READ useAutomaticColors CONSTANT)
    Q_PROPERTY(QVariantMap links READ links CONSTANT)
    Q_PROPERTY(bool hasNfc READ hasNfc CONSTANT)
    Q_PROPERTY(QString nfcMessage READ nfcMessage CONSTANT)
    Q_PROPERTY(QString nfcEncryptionPublicKey READ nfcEncryptionPublicKey CONSTANT)
    Q_PROPERTY(bool nfcRequiresAuthentication READ nfcRequiresAuthentication CONSTANT)
    Q_PROPERTY(QUrl appLaunchUrl READ appLaunchUrl CONSTANT)
    Q_PROPERTY(QList<qint64> associatedStoreIdentifiers READ associatedStoreIdentifiers CONSTANT)
    Q_PROPERTY(QList<qint64> auxiliaryStoreIdentifiers READ auxiliaryStoreIdentifiers CONSTANT)
    Q_PROPERTY(bool sharingProhibited READ sharingProhibited CONSTANT)
    Q_PROPERTY(QString sharingMethod READ sharingMethod CONSTANT)
    Q_PROPERTY(QUrl sharingUrl READ sharingUrl CONSTANT)
    Q_PROPERTY(QString sharingText READ sharingText CONSTANT)
    Q_PROPERTY(bool isSharingAllowed READ isSharingAllowed CONSTANT)
    Q_PROPERTY(bool hasStripColor READ hasStripColor CONSTANT)
    Q_PROPERTY(QColor stripColor READ stripColor CONSTANT)
    Q_PROPERTY(bool suppressStripShine READ suppressStripShine CONSTANT)
    Q_PROPERTY(QJsonObject userInfo READ userInfo CONSTANT)
    Q_PROPERTY(QList<Ticova::Beacon> beacons READ beacons CONSTANT)

public:
    PassDetails();
    //! The details of \a pass; empty for a null pass.
    static PassDetails of(const Pass *pass);

    QList<Field> additionalInfoFields() const;
    QList<UpcomingPassInformation> upcomingPassInformation() const;
    QString eventLogoText() const;
    bool hasFooterBackgroundColor() const;
    QColor footerBackgroundColor() const;
    bool suppressHeaderDarkening() const;
    bool useAutomaticColors() const;
    //! Event guide and transit links and contacts by their key; e-mail as mailto:, phone as tel:.
    QVariantMap links() const;
    //! The link under \a key (such as "bagPolicyURL"); empty when the pass has none.
    Q_INVOKABLE QUrl link(const QString &key) const;
    bool hasNfc() const;
    QString nfcMessage() const;
    //! The terminal's key for the NFC payload, Base64 as the pass writes it.
    QString nfcEncryptionPublicKey() const;
    bool nfcRequiresAuthentication() const;
    QUrl appLaunchUrl() const;
    QList<qint64> associatedStoreIdentifiers() const;
    QList<qint64> auxiliaryStoreIdentifiers() const;
    bool sharingProhibited() const;
    //! Such as "PKPassSharingMethodDisabled".
    QString sharingMethod() const;
    QUrl sharingUrl() const;
    QString sharingText() const;
    //! Whether the pass may be shared: neither prohibited nor its sharing method disabled.
    bool isSharingAllowed() const;
    bool hasStripColor() const;
    QColor stripColor() const;
    bool suppressStripShine() const;
    //! The issuer's own data, as the pass writes it.
    QJsonObject userInfo() const;
    QList<Beacon> beacons() const;

private:
    std::shared_ptr<const PassDetailsPrivate> d;
};

}
