// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QUrl>
#include <QtQml/qqml.h>

#include <Ticova/pass.h>

//! Hands out image URLs for the pictures of passes, served by PassImageProvider.
class PassImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PassImages(QObject *parent = nullptr);

    //! The URL of the image \a name ("logo", "strip", …) of \a pass; empty when \a pass is null.
    Q_INVOKABLE QUrl url(Ticova::Pass *pass, const QString &name) const;

    //! The scheme's host name under which every engine that imports the module serves the images.
    static QString providerId();
    //! Adds the image provider to \a engine unless it has one already.
    static void addProvider(QQmlEngine *engine);

    static PassImages *create(QQmlEngine *engine, QJSEngine *scriptEngine);
};

//! Serves "image://pkpass/…" URLs from the image cache of the pass they name.
class PassImageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
