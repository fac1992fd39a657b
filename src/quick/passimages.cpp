// SPDX-License-Identifier: MIT
#include "passimages.h"

#include "imagescaling_p.h"

#include <Ticova/pass.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtMath>

/*!
    \class PassImages
    \brief QML singleton \c PassImages of the module \c org.lumbra.pkpass.ui: image URLs for a pass's pictures.

    Every engine that imports \c org.lumbra.pkpass.ui serves the pictures of passes under URLs of the
    form

    \code
    image://pkpass/<key>/<name>
    \endcode

    where \c <name> is an image's base name in the package ("icon", "logo", "strip", "thumbnail",
    "background", "footer", …) and \c <key> stands for one pass. QML code never spells a key; it asks
    the singleton for the URL:

    \code
    import org.lumbra.pkpass.ui

    Image { source: PassImages.url(pass, "logo") }
    \endcode

    The image comes at the screen's density (the highest device pixel ratio of the application's
    screens): on a screen of density 2 the \c Image shows 'logo@2x.png' pixel for pixel. When the
    package has no file of that density, the best one below it is scaled up, so that the \c Image
    always has the size in points that the pass gives its picture. A \c sourceSize smaller than the
    image scales it down.

    Images come from the pass's own cache (Ticova::Pass::image()), always read on the application's
    main thread, where QML passes live, so asynchronous \c Image elements are safe. The singleton holds passes weakly: a
   URL whose pass has been deleted yields no image (the \c Image reports an error), never a crash, and a key is never
   reused for another pass.
*/

namespace {

//! The passes that URLs name, touched only on the application's main thread.
struct Registry
{
    QHash<quint64, QPointer<Ticova::Pass>> passes;
    QHash<const Ticova::Pass *, quint64> keys;
    quint64 nextKey = 1;
};

Registry &registry()
{
    static Registry registry;
    return registry;
}

quint64 keyFor(Ticova::Pass *pass)
{
    Registry &r = registry();
    const auto found = r.keys.constFind(pass);
    if (found != r.keys.cend())
        return *found;
    const quint64 key = r.nextKey++;
    r.passes.insert(key, pass);
    r.keys.insert(pass, key);
    QObject::connect(pass, &QObject::destroyed, QCoreApplication::instance(), [pass, key] {
        registry().passes.remove(key);
        registry().keys.remove(pass);
    });
    return key;
}

class PassImageResponse : public QQuickImageResponse
{
public:
    QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    //! Reads the image on the main thread and reports it, from any thread.
    void fetch(const QString &id, const QSize &requestedSize)
    {
        m_image = load(id, requestedSize, &m_error);
        Q_EMIT finished();
    }

private:
    static QImage load(const QString &id, const QSize &requestedSize, QString *error)
    {
        static const QRegularExpression pattern(QStringLiteral("^(\\d+)/(.+)$"));
        const QRegularExpressionMatch match = pattern.match(id);
        if (!match.hasMatch()) {
            *error = QStringLiteral("Not a pass image: %1").arg(id);
            return {};
        }
        const QPointer<Ticova::Pass> pass = registry().passes.value(match.captured(1).toULongLong());
        if (!pass) {
            *error = QStringLiteral("The pass of image %1 is gone").arg(id);
            return {};
        }
        const QString name = match.captured(2);
        // Qt shows an image from a provider at the screen's density: take the file made for that
        // density, or the best one below it, and bring it to the size the screen needs.
        const qreal screenDensity = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        QImage image = pass->image(name, unsigned(std::max(1, qCeil(screenDensity))));
        if (image.isNull()) {
            *error = QStringLiteral("The pass has no image %1").arg(name);
            return {};
        }
        QSize wanted = image.size();
        if (!qFuzzyCompare(image.devicePixelRatio(), screenDensity))
            wanted = (QSizeF(image.size()) * screenDensity / image.devicePixelRatio()).toSize();
        // The engine asks for sourceSize times the screen density, with 0 or less where the size is free.
        if (requestedSize.width() > 0 || requestedSize.height() > 0) {
            wanted = wanted.scaled(
                requestedSize.width() > 0 ? std::min(requestedSize.width(), wanted.width()) : wanted.width(),
                requestedSize.height() > 0 ? std::min(requestedSize.height(), wanted.height()) : wanted.height(),
                Qt::KeepAspectRatio);
        }
        if (wanted != image.size() && !wanted.isEmpty())
            image = smoothlyScaled(image, wanted);
        image.setDevicePixelRatio(screenDensity);
        return image;
    }

    QImage m_image;
    QString m_error;
};

}

/*!
    \class PassImageProvider
    \brief The image provider behind \c image://pkpass/ URLs, added by the module to every engine that
    imports it.

    The engine asks it on its image thread; the provider answers through the main thread, where it
    looks the pass up and reads the picture from the pass's cache. Applications never use it directly.
*/

PassImages::PassImages(QObject *parent)
    : QObject(parent)
{
}

QUrl PassImages::url(Ticova::Pass *pass, const QString &name) const
{
    if (!pass || name.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(providerId());
    url.setPath(QLatin1Char('/') + QString::number(keyFor(pass)) + QLatin1Char('/') + name);
    return url;
}

QString PassImages::providerId()
{
    return QStringLiteral("pkpass");
}

void PassImages::addProvider(QQmlEngine *engine)
{
    if (!engine->imageProvider(providerId()))
        engine->addImageProvider(providerId(), new PassImageProvider);
}

PassImages *PassImages::create(QQmlEngine *engine, QJSEngine *)
{
    // Also here, for an engine that reached the module's types without loading its plugin.
    addProvider(engine);
    return new PassImages;
}

QQuickImageResponse *PassImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    // The engine asks on its image thread; passes and their caches belong to the main thread. The
    // response lives until it reports, so the queued call always finds it.
    auto *response = new PassImageResponse;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [response, id, requestedSize] { response->fetch(id, requestedSize); },
        Qt::QueuedConnection);
    return response;
}
