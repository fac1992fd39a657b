// SPDX-License-Identifier: MIT
#include "cardtranslation_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

// The catalogues are built into the plugin, beside the module's QML files.
constexpr auto catalogueDir = ":/qt/qml/org/lumbra/pkpass/ui/i18n"_L1;
constexpr auto catalogueName = "ticova-ui"_L1;

QMutex mutex;
QPointer<QTranslator> installed;
QString installedFor;

}

// A card formats its values for the default locale, so its words follow the same locale. Each
// engine that imports the module asks again: an application (or ticova's --language) that set
// another default locale before showing cards gets their words in its language.
void CardTranslation::followDefaultLocale()
{
    const QMutexLocker lock(&mutex);
    const QLocale locale;
    const QString key = locale.uiLanguages().join(u',');
    if (key == installedFor)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installedFor = key;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, catalogueName, u"_"_s, catalogueDir) && QCoreApplication::installTranslator(translator)) {
        installed = translator;
    } else {
        delete translator;
    }
}
