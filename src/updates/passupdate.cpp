// SPDX-License-Identifier: MIT
#include "passupdate.h"
#include "passupdate_p.h"

namespace Ticova {

namespace {

// What an empty or moved-from result reads as.
const PassUpdatePrivate &emptyUpdate()
{
    static const PassUpdatePrivate empty;
    return empty;
}

}

/*!
    \class Ticova::PassUpdate
    \brief What one request for the latest version of a pass gave: the new version, or why there
    is none.

    PassUpdater::finished() hands over one PassUpdate per request. When status() is Updated, data()
    holds the new package whole and pass() the new version loaded from it, with the same
    passTypeIdentifier() and serialNumber() as the pass that was asked about; store data() in
    place of the old package and keep lastModified() to hand to the next request. Every other
    status says why nothing changed, with errorString() in one line for the user or the log.
    errorString() never contains the pass's authentication token.

    PassUpdate is a value: copies share their data, which never changes. The guide page
    \ref updates shows the whole exchange.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `status` | Status | status() |
    | `isUpdated` | bool | isUpdated() |
    | `errorString` | QString | errorString() |
    | `httpStatus` | int | httpStatus() |
    | `lastModified` | QByteArray | lastModified() |
    | `passTypeIdentifier` | QString | passTypeIdentifier() |
    | `serialNumber` | QString | serialNumber() |
*/

/*!
    \enum PassUpdate::Status
    The outcome of one request.

    \var Ticova::PassUpdate::Updated
    The server sent a new version: a pass package with the same identifiers, verified when the
    updater has trust anchors.
    \var Ticova::PassUpdate::NotModified
    The server answered 304: the version sent with \c If-Modified-Since is still the latest.
    \var Ticova::PassUpdate::NotUpdatable
    Nothing was asked: the pass names no web service, has no authentication token, or its web
    service does not use HTTPS (plain HTTP only when the updater allows it).
    \var Ticova::PassUpdate::Unauthorized
    The server refused the authentication token (401).
    \var Ticova::PassUpdate::Gone
    The server does not know the pass, or no longer (404, 410).
    \var Ticova::PassUpdate::ServerError
    The server answered with another status, given by httpStatus().
    \var Ticova::PassUpdate::NetworkError
    The exchange failed before a usable answer arrived: the server broke off or closed the
    connection early, or the TLS handshake failed, for example on a certificate that is not
    trusted; errorString() says which, with Qt's reason.
    \var Ticova::PassUpdate::TimedOut
    No data came for longer than the updater's time-out, or the whole answer took longer than its
    deadline (PassUpdater::deadline()).
    \var Ticova::PassUpdate::TooLarge
    The answer was larger than the updater's maximum size; the download stopped there.
    \var Ticova::PassUpdate::NotAPass
    The answer is not a pass package, or the server encoded it (a \c Content-Encoding that was
    not asked for); errorString() gives the loader's reason or names the encoding.
    \var Ticova::PassUpdate::DifferentPass
    The answer is a pass with another passTypeIdentifier or serialNumber.
    \var Ticova::PassUpdate::NotVerified
    The answer is the same pass, but it does not verify against the updater's trust anchors.
    \var Ticova::PassUpdate::RedirectRefused
    The server redirected to another scheme, host or port (away from HTTPS, to another server), or
    more than three times.
*/

/*!
    Creates an empty result: NotUpdatable, without data. Real results come from PassUpdater.
*/
PassUpdate::PassUpdate() = default;

/*!
    Copies \a other; the copies share their data.
*/
PassUpdate::PassUpdate(const PassUpdate &other) = default;

/*!
    Moves \a other into a new result; \a other becomes an empty result.
*/
PassUpdate::PassUpdate(PassUpdate &&other) noexcept = default;

/*!
    Makes this result a copy of \a other.
*/
PassUpdate &PassUpdate::operator=(const PassUpdate &other) = default;

/*!
    Moves \a other into this result; \a other becomes an empty result.
*/
PassUpdate &PassUpdate::operator=(PassUpdate &&other) noexcept = default;

/*!
    Destroys the result; the new pass goes with the last owner of pass().
*/
PassUpdate::~PassUpdate() = default;

PassUpdate::PassUpdate(std::shared_ptr<const PassUpdatePrivate> &&dd)
    : d(std::move(dd))
{
}

/*!
    Returns the outcome of the request.
*/
PassUpdate::Status PassUpdate::status() const
{
    return (d ? *d : emptyUpdate()).status;
}

/*!
    Returns whether status() is Updated.
*/
bool PassUpdate::isUpdated() const
{
    return status() == Updated;
}

/*!
    Returns why there is no new version, in one line, such as "the server does not know the pass
    (HTTP 404)"; empty when status() is Updated or NotModified.
*/
QString PassUpdate::errorString() const
{
    return (d ? *d : emptyUpdate()).errorString;
}

/*!
    Returns the HTTP status code of the last response, after redirects; 0 when no response arrived.
*/
int PassUpdate::httpStatus() const
{
    return (d ? *d : emptyUpdate()).httpStatus;
}

/*!
    Returns the response's \c Last-Modified header exactly as the server sent it, whatever its
    form (an HTTP date, seconds since the epoch, ...). Hand it to the next PassUpdater::update()
    of the same pass, which sends it back as \c If-Modified-Since byte for byte. When a 304 answer
    carries none, this is the value that the request sent, so that it can always be stored.
*/
QByteArray PassUpdate::lastModified() const
{
    return (d ? *d : emptyUpdate()).lastModified;
}

/*!
    Returns the pass type identifier of the pass that was asked about.
*/
QString PassUpdate::passTypeIdentifier() const
{
    return (d ? *d : emptyUpdate()).passTypeIdentifier;
}

/*!
    Returns the serial number of the pass that was asked about.
*/
QString PassUpdate::serialNumber() const
{
    return (d ? *d : emptyUpdate()).serialNumber;
}

/*!
    Returns the address asked, the Pass::passUpdateUrl() of the pass; empty when nothing was asked.
*/
QUrl PassUpdate::url() const
{
    return (d ? *d : emptyUpdate()).url;
}

/*!
    Returns the new package, byte for byte as the server sent it; empty unless status() is Updated.
*/
QByteArray PassUpdate::data() const
{
    return (d ? *d : emptyUpdate()).data;
}

/*!
    Returns the new version, loaded from data() in the user's language; null unless status() is
    Updated. All copies of this result share it; it is destroyed with the last owner.
*/
std::shared_ptr<Pass> PassUpdate::pass() const
{
    return (d ? *d : emptyUpdate()).pass;
}

/*!
    Returns the verification of the new version against the updater's trust anchors; an empty
    Verification when the updater has none or nothing arrived.
*/
Verification PassUpdate::verification() const
{
    return (d ? *d : emptyUpdate()).verification;
}

}
