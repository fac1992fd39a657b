// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/pass.h>

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

//! Fills a card with one picture of a pass, cropped to the card, sharp or blurred, corners rounded.
class PassBackdrop : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Ticova::Pass *pass READ pass WRITE setPass NOTIFY sourceChanged)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName NOTIFY sourceChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY sourceChanged)

public:
    explicit PassBackdrop(QQuickItem *parent = nullptr);

    Ticova::Pass *pass() const;
    void setPass(Ticova::Pass *pass);
    QString imageName() const;
    void setImageName(const QString &name);
    //! How far the blur spreads, in points; 0 draws the picture sharp.
    qreal blurRadius() const;
    void setBlurRadius(qreal radius);
    //! The radius of the rounded corners, in points.
    qreal radius() const;
    void setRadius(qreal radius);
    bool hasImage() const;

    //! \a source cropped to the proportions of \a size and brought to it, blurred by \a blur pixels.
    static QImage cover(const QImage &source, const QSize &size, qreal blur);
    //! \a image with its corners cut round by \a radius pixels, edges smoothed.
    static QImage rounded(const QImage &image, qreal radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void lookChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void load();

    QPointer<Ticova::Pass> m_pass;
    QString m_imageName;
    qreal m_blurRadius = 0;
    qreal m_radius = 0;
    QImage m_source; //!< the picture as the pass holds it, ready to transform
    QImage m_drawn;  //!< the last picture drawn, at the item's size in device pixels
    qreal m_drawnBlur = -1;
    qreal m_drawnRadius = -1;
};
