// SPDX-License-Identifier: MIT
#include "cardtranslation_p.h"
#include "passimages.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

extern void qml_register_types_org_lumbra_pkpass_ui();

//! Loaded by the engine on the module's import; serves the pass images in every engine that imports it
//! and gives the cards the words of the default locale.
class org_lumbra_pkpass_uiPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit org_lumbra_pkpass_uiPlugin(QObject *parent = nullptr)
        : QQmlEngineExtensionPlugin(parent)
    {
        // Keeps the linker from dropping the generated registration.
        volatile auto registration = &qml_register_types_org_lumbra_pkpass_ui;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine *engine, const char *uri) override
    {
        Q_UNUSED(uri)
        PassImages::addProvider(engine);
        CardTranslation::followDefaultLocale();
    }
};

#include "plugin.moc"
