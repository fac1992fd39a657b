// SPDX-License-Identifier: MIT
#include "passinfo.h"
#include "passdates.h"

/*!
    \class PassInfo
    \brief QML singleton \c PassInfo of the module \c org.lumbra.pkpass.ui: semantic tags,
    relevance and further details of a pass.

    \code
    import org.lumbra.pkpass.ui

    Text { text: PassInfo.semantics(pass).eventName }
    Text { text: PassInfo.formatTime(tags.originalDepartureDate, tags.departureLocationTimeZone) }
    \endcode

    The values it returns are the library's gadgets (\c semanticTags, \c relevance,
    \c passDetails and those nested in them); their properties, lists included, read like any
    QML value type's. A date handed to QML becomes a JavaScript \c Date in the local zone; pass it
    back to formatTime() or formatDate() to show it in an airport's or station's own zone.
*/

PassInfo::PassInfo(QObject *parent)
    : QObject(parent)
{
}

Ticova::SemanticTags PassInfo::semantics(Ticova::Pass *pass) const
{
    return Ticova::SemanticTags::of(pass);
}

Ticova::Relevance PassInfo::relevance(Ticova::Pass *pass) const
{
    return Ticova::Relevance::of(pass);
}

Ticova::PassDetails PassInfo::details(Ticova::Pass *pass) const
{
    return Ticova::PassDetails::of(pass);
}

Ticova::SemanticTags PassInfo::fieldSemantics(const Ticova::Field &field) const
{
    return Ticova::SemanticTags::ofField(field);
}

QString PassInfo::formatTime(const QDateTime &t, const QString &timeZone) const
{
    return PassDates::shortTime(Ticova::SemanticTags::inTimeZone(t, timeZone));
}

QString PassInfo::formatDate(const QDateTime &t, const QString &timeZone) const
{
    return PassDates::shortDay(Ticova::SemanticTags::inTimeZone(t, timeZone));
}
