// SPDX-License-Identifier: MIT
#include "verificationsigner.h"

namespace Ticova {

/*!
    \struct Ticova::VerificationSigner
    \brief The certificate that signed a package's manifest, and how it relates to \c pass.json.

    The identifiers come from the certificate's subject. The match flags are false when the
    certificate lacks the identifier or when the package could not be loaded as a pass.

    Verification::Signer names it too. Its members are read-only properties of the same names, so
    that QML reads them (`verification.signer.organization`).

    <b>Properties</b> (read-only, constant):

    | Property | Type | Member |
    |---|---|---|
    | `passTypeIdentifier` | QString | passTypeIdentifier |
    | `teamIdentifier` | QString | teamIdentifier |
    | `organization` | QString | organization |
    | `commonName` | QString | commonName |
    | `validFrom` | QDateTime | validFrom |
    | `validUntil` | QDateTime | validUntil |
    | `signingTime` | QDateTime | signingTime |
    | `passTypeIdentifierMatches` | bool | passTypeIdentifierMatches |
    | `teamIdentifierMatches` | bool | teamIdentifierMatches |
*/

/*!
    \var VerificationSigner::passTypeIdentifier
    The pass type identifier: the user ID (UID) of the certificate's subject, such as
    "pass.com.example.ticket".
*/

/*!
    \var VerificationSigner::teamIdentifier
    The team identifier: the organizational unit (OU) of the certificate's subject.
*/

/*!
    \var VerificationSigner::organization
    The organization (O) of the certificate's subject: the issuer's name.
*/

/*!
    \var VerificationSigner::commonName
    The common name (CN) of the certificate's subject.
*/

/*!
    \var VerificationSigner::validFrom
    The start of the certificate's validity, in UTC.
*/

/*!
    \var VerificationSigner::validUntil
    The end of the certificate's validity, in UTC.
*/

/*!
    \var VerificationSigner::signingTime
    When the signature says it was made, in UTC; invalid when it does not say. The
    certificates are checked at this time when it is valid.
*/

/*!
    \var VerificationSigner::passTypeIdentifierMatches
    Whether passTypeIdentifier equals the \c passTypeIdentifier of \c pass.json.
*/

/*!
    \var VerificationSigner::teamIdentifierMatches
    Whether teamIdentifier equals the \c teamIdentifier of \c pass.json.
*/

}
