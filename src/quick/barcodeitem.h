// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/barcode.h>

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

//! Draws one barcode of a pass as a scannable symbol with its quiet zone.
class BarcodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Ticova::Barcode barcode READ barcode WRITE setBarcode NOTIFY symbolChanged)
    Q_PROPERTY(Ticova::Barcode::Format format READ format WRITE setFormat NOTIFY symbolChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY symbolChanged)
    Q_PROPERTY(QString messageEncoding READ messageEncoding WRITE setMessageEncoding NOTIFY symbolChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY symbolChanged)
    Q_PROPERTY(QSize moduleCount READ moduleCount NOTIFY symbolChanged)

public:
    explicit BarcodeItem(QQuickItem *parent = nullptr);

    Ticova::Barcode barcode() const;
    void setBarcode(const Ticova::Barcode &barcode);
    Ticova::Barcode::Format format() const;
    void setFormat(Ticova::Barcode::Format format);
    QString message() const;
    void setMessage(const QString &message);
    QString messageEncoding() const;
    void setMessageEncoding(const QString &encoding);
    bool isValid() const;
    //! Columns and rows of the symbol, quiet zone included; a linear code has one row.
    QSize moduleCount() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void symbolChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void encode();

    Ticova::Barcode m_barcode;
    Ticova::Barcode::Format m_format = Ticova::Barcode::Invalid;
    QString m_message;
    QString m_messageEncoding;
    QImage m_symbol; //!< one pixel per module, quiet zone included
};
