// SPDX-License-Identifier: MIT
#include "ticovaqmltypes_p.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlmoduleregistration.h>

// Registers the module's QML names when an engine first imports "org.lumbra.pkpass". Each
// enumeration's meta type is registered right after the type that owns it, so that the
// enumerations are known by name to every engine that has imported the module.
Q_DECL_EXPORT void qml_register_types_org_lumbra_pkpass()
{
    const char *uri = "org.lumbra.pkpass";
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
