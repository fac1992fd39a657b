// SPDX-License-Identifier: MIT
#pragma once
// Shows a card in a window of its own, and reads what it shows, item by item, as a person sees it.

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace TestItems {

//! Whether the default locale goes back to what it was once the card is made.
enum class LocaleAfter { Restored, Kept };

//! A 320×420 \a type of the card module (PassCard, PassBack) showing \a pass in a window of its own,
//! made under \a locale; null after a warning when the card cannot be made or shown. The module is
//! found in TICOVA_QML_IMPORT_DIR.
inline std::unique_ptr<QQuickView> showCard(QObject *pass, const QByteArray &type = "PassCard",
                                            const QLocale &locale = QLocale::c(),
                                            LocaleAfter after = LocaleAfter::Restored)
{
    const QLocale before;
    QLocale::setDefault(locale);
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
    QQmlComponent component(view->engine());
    component.setData("import QtQuick\nimport org.lumbra.pkpass.ui\n" + type + " { width: 320; height: 420 }\n",
                      QUrl(QStringLiteral("file:///card.qml")));
    // Qt 6.4 crashes creating a component that did not compile.
    QQuickItem *card = nullptr;
    if (component.isReady())
        card = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("pass"), QVariant::fromValue(pass)}}));
    if (after == LocaleAfter::Restored)
        QLocale::setDefault(before);
    if (!card) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    view->setContent(QUrl(), nullptr, card);
    view->resize(320, 420);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

//! The texts of the visible items under \a item, in the order they are laid out.
inline QStringList shownTexts(const QQuickItem *item)
{
    QStringList texts;
    if (!item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (const QQuickItem *child : item->childItems())
        texts += shownTexts(child);
    return texts;
}

}
