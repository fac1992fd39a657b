// SPDX-License-Identifier: MIT
#include "ticovaqmltypes_p.h"

#include "passsharing_p.h"

#include <QtQml/qjsengine.h>
#include <QtQml/qqml.h>
#include <QtQml/qqmlmoduleregistration.h>

namespace {

// A pass that C++ shares (see PassSharing) is never collected, even when a method handed it to QML.
void keepFromCollector(Ticova::Pass *pass)
{
    QJSEngine::setObjectOwnership(pass, QJSEngine::CppOwnership);
}

// When C++ lets go of a pass that QML has a wrapper for, the collector destroys it once no QML
// property or variable holds it any more. A pass QML never saw has no wrapper, and no holder there.
bool handToCollector(Ticova::Pass *pass)
{
    if (!qjsEngine(pass))
        return false;
    QJSEngine::setObjectOwnership(pass, QJSEngine::JavaScriptOwnership);
    return true;
}

}

// Registers the module's QML names when an engine first imports "org.lumbra.pkpass". Each
// enumeration's meta type is registered right after the type that owns it, so that the
// enumerations are known by name to every engine that has imported the module.
Q_DECL_EXPORT void qml_register_types_org_lumbra_pkpass()
{
    const char *uri = "org.lumbra.pkpass";
    Ticova::PassSharing::setCollector({keepFromCollector, handToCollector});
    qmlRegisterModule(uri, 254, 0);
    QMetaType::fromType<BarcodeDerived>().id();
    qmlRegisterNamespaceAndRevisions(&BarcodeDerived::staticMetaObject, uri, 254, nullptr,
                                     &BarcodeDerivedForeign::staticMetaObject, nullptr);
    qmlRegisterTypesAndRevisions<BarcodeForeign>(uri, 254);
    QMetaType::fromType<Ticova::Barcode::Format>().id();
    qmlRegisterTypesAndRevisions<BoardingPassForeign>(uri, 254);
    QMetaType::fromType<Ticova::BoardingPass::TransitType>().id();
    qmlRegisterTypesAndRevisions<FieldForeign>(uri, 254);
    qmlRegisterTypesAndRevisions<PassForeign>(uri, 254);
    QMetaType::fromType<Ticova::Pass::Type>().id();
    qmlRegisterTypesAndRevisions<SeatForeign>(uri, 254);
    qmlRegisterModule(uri, 254, 254);
}

static const QQmlModuleRegistration registration("org.lumbra.pkpass", qml_register_types_org_lumbra_pkpass);
