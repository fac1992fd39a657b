// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "barcode.h"
#include "field.h"
#include "location.h"
#include "seat.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace Ticova {

class PassPrivate;

//! One Wallet pass, loaded from a pkpass package; every property reads the package as it is.
//! Thread safety: loading is reentrant; const members may be called from several threads at once.
class TICOVA_EXPORT Pass : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Type type READ type CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    Q_PROPERTY(QString passTypeIdentifier READ passTypeIdentifier CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)
    Q_PROPERTY(QDateTime expirationDate READ expirationDate CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)
    Q_PROPERTY(QDateTime relevantDate READ relevantDate CONSTANT)
    Q_PROPERTY(bool hasBackgroundColor READ hasBackgroundColor CONSTANT)
    Q_PROPERTY(bool hasForegroundColor READ hasForegroundColor CONSTANT)
    Q_PROPERTY(bool hasLabelColor READ hasLabelColor CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor CONSTANT)
    Q_PROPERTY(QString groupingIdentifier READ groupingIdentifier CONSTANT)
    Q_PROPERTY(QColor labelColor READ labelColor CONSTANT)
    Q_PROPERTY(QString logoText READ logoText CONSTANT)
    Q_PROPERTY(bool hasIcon READ hasIcon CONSTANT)
    Q_PROPERTY(bool hasLogo READ hasLogo CONSTANT)
    Q_PROPERTY(bool hasPrimaryLogo READ hasPrimaryLogo CONSTANT)
    Q_PROPERTY(bool hasSecondaryLogo READ hasSecondaryLogo CONSTANT)
    Q_PROPERTY(bool hasStrip READ hasStrip CONSTANT)
    Q_PROPERTY(bool hasBackground READ hasBackground CONSTANT)
    Q_PROPERTY(bool hasArtwork READ hasArtwork CONSTANT)
    Q_PROPERTY(bool hasFooter READ hasFooter CONSTANT)
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail CONSTANT)
    Q_PROPERTY(QStringList preferredStyleSchemes READ preferredStyleSchemes CONSTANT)
    Q_PROPERTY(bool hasBarcode READ hasBarcode CONSTANT)
    Q_PROPERTY(QList<Ticova::Barcode> barcodes READ barcodes CONSTANT)
    Q_PROPERTY(int auxiliaryFieldsRowCount READ auxiliaryFieldsRowCount CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> auxiliaryFields READ auxiliaryFields CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> backFields READ backFields CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> headerFields READ headerFields CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> primaryFields READ primaryFields CONSTANT)
    Q_PROPERTY(QList<Ticova::Field> secondaryFields READ secondaryFields CONSTANT)
    Q_PROPERTY(QList<Ticova::Location> locations READ locations CONSTANT)
    Q_PROPERTY(QVariantMap field READ fieldsVariantMap CONSTANT)
    Q_PROPERTY(QList<Ticova::Seat> seats READ seats CONSTANT)
    Q_PROPERTY(QJsonObject semanticTags READ semanticTags CONSTANT)

public:
    enum Type {
        BoardingPass,
        Coupon,
        EventTicket,
        Generic,
        StoreCard,
    };
    Q_ENUM(Type)

    //! Loads a pass package file; null on failure, after a warning in the log. The pass keeps no
    //! descriptor open; its later reads fail when the file has changed on disk meanwhile.
    static Pass *fromFile(const QString &fileName, QObject *parent = nullptr);
    //! Loads a pass package held in memory; null on failure, after a warning in the log.
    static Pass *fromData(const QByteArray &data, QObject *parent = nullptr);

    explicit Pass(Type type, QObject *parent = nullptr);
    ~Pass() override;

    Type type() const;

    QString description() const;
    QString organizationName() const;
    QString passTypeIdentifier() const;
    QString serialNumber() const;
    QDateTime expirationDate() const;
    bool isVoided() const;
    QDateTime relevantDate() const;
    QString groupingIdentifier() const;
    QString logoText() const;
    QString authenticationToken() const;
    QStringList preferredStyleSchemes() const;
    QUrl webServiceUrl() const;
    //! This pass's own address on the issuer's web service.
    QUrl passUpdateUrl() const;
    QJsonObject semanticTags() const;

    bool hasBackgroundColor() const;
    bool hasForegroundColor() const;
    bool hasLabelColor() const;
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    //! The label colour, or the foreground colour when the pass sets no usable one.
    QColor labelColor() const;

    bool hasImage(const QString &baseName) const;
    //! The image for \a devicePixelRatio, or the best one of lower density, as RGB32 or
    //! ARGB32_Premultiplied; thread-safe, cached.
    QImage image(const QString &baseName, unsigned int devicePixelRatio) const;
    bool hasIcon() const;
    bool hasLogo() const;
    bool hasPrimaryLogo() const;
    bool hasSecondaryLogo() const;
    bool hasStrip() const;
    bool hasBackground() const;
    bool hasArtwork() const;
    bool hasFooter() const;
    bool hasThumbnail() const;
    Q_INVOKABLE QImage icon(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage logo(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage primaryLogo(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage secondaryLogo(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage strip(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage background(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage artwork(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage footer(unsigned int devicePixelRatio = 1) const;
    Q_INVOKABLE QImage thumbnail(unsigned int devicePixelRatio = 1) const;

    QList<Field> auxiliaryFields() const;
    QList<Field> backFields() const;
    QList<Field> headerFields() const;
    QList<Field> primaryFields() const;
    QList<Field> secondaryFields() const;
    //! The auxiliary fields of one row; a negative \a row gives all of them.
    Q_INVOKABLE QList<Field> auxiliaryFieldsInRow(int row) const;
    int auxiliaryFieldsRowCount() const;
    //! All fields, section after section.
    QList<Field> fields() const;
    //! The first field with \a key, or an empty field.
    Field field(const QString &key) const;
    QVariantMap fieldsVariantMap() const;

    bool hasBarcode() const;
    QList<Barcode> barcodes() const;

    QList<Location> locations() const;
    //! Distance in metres within which the locations are relevant.
    int maximumDistance() const;
    //! Whether the pass sets a maxDistance of its own.
    bool hasMaximumDistance() const;

    QList<Seat> seats() const;

    //! The translation of \a msg in the chosen localization, or \a msg itself.
    Q_INVOKABLE QString lookupMessage(const QString &msg) const;
    //! A top-level value of pass.json, neither localized nor converted.
    Q_INVOKABLE QJsonValue rawValue(const QString &key) const;
    QJsonValue rawValue(QStringView key) const;
    QJsonValue rawValue(QLatin1String key) const;
    //! The bytes of the whole package; empty when its file has changed on disk since loading.
    QByteArray rawData() const;

private:
    friend class PassPrivate;
    std::unique_ptr<PassPrivate> d;
};

}
