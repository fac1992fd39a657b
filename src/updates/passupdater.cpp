// SPDX-License-Identifier: MIT
#include "passupdater.h"
#include <Ticova/pass.h>
#include <Ticova/passloader.h>
#include "passupdate_p.h"
#include <Ticova/verification.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

constexpr int DefaultTimeout = 30 * 1000;
// A valid answer dripped one byte at a time never trips the idle time-out; this bounds it whole.
constexpr int DefaultDeadline = 60 * 1000;
constexpr qint64 DefaultMaximumSize = qint64(10) * 1024 * 1024;
// Issuers move their services now and then; a chain longer than this is a loop or a trap.
constexpr int MaximumRedirects = 3;
// Qt reads no further ahead than this, so the cap holds while the body arrives.
constexpr qint64 ReadBufferSize = qint64(64) * 1024;

// A header value must not carry a line break or another control character, which would end the
// header and start another one.
bool isHeaderValue(const QByteArray &value)
{
    return std::none_of(value.cbegin(), value.cend(), [](char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7f; });
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The state of one request, shared by the handlers of its reply.
struct Exchange
{
    PassUpdatePrivate result;
    QByteArray sentLastModified;
    QByteArray body;
    qint64 received = 0;
    //! The Content-Length of a 200 answer; -1 when the server declared none.
    qint64 announced = -1;
    bool headersArrived = false;
    //! Why the TLS handshake failed, in Qt's words.
    QStringList tlsErrors;
    //! Set before the updater aborts the reply itself: the reason, or nothing when it was cancelled.
    std::optional<std::pair<PassUpdate::Status, QString>> refusal;
    bool overCap = false;
    bool cancelled = false;
};

QString brokenOffText(const Exchange &exchange)
{
    if (!exchange.headersArrived)
        return u"the server broke off the connection without answering"_s;
    if (exchange.announced >= 0)
        return u"the server broke off the connection after %1 of the %2 bytes it announced"_s.arg(exchange.received)
            .arg(exchange.announced);
    return u"the server broke off the connection after %1 bytes of its answer"_s.arg(exchange.received);
}

int statusOf(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}

class PassUpdaterPrivate
{
public:
    PassUpdaterPrivate(PassUpdater *q, QNetworkAccessManager *manager)
        : q(q)
        , manager(manager ? manager : new QNetworkAccessManager(q))
    {
    }

    void finishLater(PassUpdatePrivate &&result);
    QNetworkRequest requestFor(const QUrl &url, const QByteArray &token, const QByteArray &lastModified) const;
    void watch(QNetworkReply *reply, const std::shared_ptr<Exchange> &exchange);
    void onMetaData(QNetworkReply *reply, Exchange &exchange);
    void onReadyRead(QNetworkReply *reply, Exchange &exchange);
    void onFinished(QNetworkReply *reply, Exchange &exchange);
    void onDeadline(QNetworkReply *reply, Exchange &exchange) const;
    void conclude(QNetworkReply *reply, Exchange &exchange) const;
    void concludeBody(Exchange &exchange) const;

    PassUpdater *q;
    QNetworkAccessManager *manager;
    QList<QByteArray> trustAnchors;
    int timeout = DefaultTimeout;
    int deadline = DefaultDeadline;
    qint64 maximumSize = DefaultMaximumSize;
    bool plainHttpAllowed = false;
    std::optional<QSslConfiguration> sslConfiguration;
    //! Requests in flight, with their state, so that abort() can stop them.
    QList<std::pair<QPointer<QNetworkReply>, std::shared_ptr<Exchange>>> inFlight;
    //! Counts abort() calls; a result made before the last one is not reported.
    quint64 generation = 0;
};

/*!
    \class Ticova::PassUpdater
    \brief Asks a pass's issuer for the latest version of the pass, over HTTPS.

    An issuer that keeps its passes current names a web service in the pass
    (Pass::webServiceUrl()) and gives the pass a secret (Pass::authenticationToken()). The latest
    version of the pass is at Pass::passUpdateUrl(), the address that Wallet itself asks, and the
    service hands it only to requests that carry the header
    <tt>Authorization: ApplePass &lt;token&gt;</tt>. update() sends that request and finished()
    reports a PassUpdate:

    \snippet snippets/updates.cpp update

    The updater accepts what comes back only when it is a pass package with the same
    passTypeIdentifier and serialNumber as the pass asked about, no larger than maximumSize(),
    and, when trustAnchors() are given, verified against them with Verification. It speaks HTTPS
    only, with Qt's certificate checks: a certificate that is not trusted fails the request. Plain
    HTTP is used only after setPlainHttpAllowed(). Redirects are followed at most three times, and
    only within the same origin: the same scheme, host and port, so never from HTTPS to plain HTTP
    nor to another server. The token appears in no log line and no error text.

    Each answer's \c Last-Modified header comes back as PassUpdate::lastModified(); hand it to the
    next update() of the same pass, which sends it back as \c If-Modified-Since exactly as the
    server wrote it, so that an unchanged pass costs a 304 answer and no download.

    Every request ends within deadline(), 60 seconds by default, however slowly the server sends
    its answer, and fails sooner when no data comes for timeout(). The answer is asked for
    without a content coding (<tt>Accept-Encoding: identity</tt>): a pass package is compressed
    already, and an answer that the server encodes all the same is refused rather than inflated,
    so that a few kilobytes cannot expand to gigabytes. errorString() tells what happened: the
    server broke off the connection or closed it early, the TLS handshake failed and why, the
    answer did not end in time.

    Several requests may run at once; each reports once, in the thread of the updater. Requests go
    through one QNetworkAccessManager: the one given to the constructor, or one of the updater's own.
    ChangeNotice::between() tells the user what changed. The guide page \ref updates describes the
    exchange.
*/

/*!
    \fn void Ticova::PassUpdater::finished(const Ticova::PassUpdate &update)
    Reports the outcome \a update of one update() call; emitted once per call, never from inside
    update() itself.
*/

/*!
    Creates an updater with a QNetworkAccessManager of its own, the child of \a parent.
*/
PassUpdater::PassUpdater(QObject *parent)
    : PassUpdater(nullptr, parent)
{
}

/*!
    Creates an updater that sends its requests through \a manager, which must outlive it; a null
    \a manager makes the updater use one of its own. The updater is the child of \a parent.
*/
PassUpdater::PassUpdater(QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassUpdaterPrivate>(this, manager))
{
}

/*!
    Destroys the updater; requests still running are stopped and report nothing.
*/
PassUpdater::~PassUpdater()
{
    abort();
}

/*!
    Returns the manager through which the requests go.
*/
QNetworkAccessManager *PassUpdater::networkAccessManager() const
{
    return d->manager;
}

/*!
    Sets the certificates, DER or PEM, against which a new version must verify (see
    Verification::verify()); a version that does not is refused as PassUpdate::NotVerified. With
    no anchors, the default, new versions are not verified. Applies to later update() calls.
*/
void PassUpdater::setTrustAnchors(const QList<QByteArray> &trustAnchors)
{
    d->trustAnchors = trustAnchors;
}

/*!
    Returns the certificates against which new versions are verified.
*/
QList<QByteArray> PassUpdater::trustAnchors() const
{
    return d->trustAnchors;
}

/*!
    Sets how many \a milliseconds a request may go without receiving data before it fails as
    PassUpdate::TimedOut; 30 000 by default. Applies to later update() calls.
*/
void PassUpdater::setTimeout(int milliseconds)
{
    d->timeout = std::max(1, milliseconds);
}

/*!
    Returns the time-out in milliseconds.
*/
int PassUpdater::timeout() const
{
    return d->timeout;
}

/*!
    Sets how many \a milliseconds a whole request may last, from sending it to the last byte of
    the answer, before it fails as PassUpdate::TimedOut; 60 000 by default. The deadline holds
    however the answer comes, also one byte at a time, which the idle timeout() does not catch.
    Applies to later update() calls.
*/
void PassUpdater::setDeadline(int milliseconds)
{
    d->deadline = std::max(1, milliseconds);
}

/*!
    Returns the deadline of a whole request in milliseconds.
*/
int PassUpdater::deadline() const
{
    return d->deadline;
}

/*!
    Sets the largest answer accepted, in \a bytes; 10 MiB by default. A longer answer is refused
    as PassUpdate::TooLarge as soon as it passes the mark, and the download stops there.
*/
void PassUpdater::setMaximumSize(qint64 bytes)
{
    d->maximumSize = std::max<qint64>(0, bytes);
}

/*!
    Returns the largest answer accepted, in bytes.
*/
qint64 PassUpdater::maximumSize() const
{
    return d->maximumSize;
}

/*!
    Sets whether web services on plain HTTP are asked too; \c false by default. Plain HTTP shows
    the authentication token and the pass to everyone on the way: allow it only for servers on
    the local machine and for tests. A redirect from HTTPS to HTTP is refused all the same.
*/
void PassUpdater::setPlainHttpAllowed(bool allowed)
{
    d->plainHttpAllowed = allowed;
}

/*!
    Returns whether web services on plain HTTP are asked.
*/
bool PassUpdater::isPlainHttpAllowed() const
{
    return d->plainHttpAllowed;
}

/*!
    Sets the TLS settings of every later request to \a configuration, for example to trust a
    company's own certificate authority. Without a call, Qt's default configuration applies.
*/
void PassUpdater::setSslConfiguration(const QSslConfiguration &configuration)
{
    d->sslConfiguration = configuration;
}

/*!
    Returns the TLS settings of the requests.
*/
QSslConfiguration PassUpdater::sslConfiguration() const
{
    return d->sslConfiguration.value_or(QSslConfiguration::defaultConfiguration());
}

/*!
    Asks the web service of \a pass for its latest version; \a lastModified is the
    PassUpdate::lastModified() of the previous answer about this pass, sent back as
    \c If-Modified-Since, or empty to ask unconditionally (a value holding a line break is not sent).

    The updater reads what it needs from \a pass during the call, so the pass may be destroyed at
    once. finished() reports the outcome later, also when no request could be made
    (PassUpdate::NotUpdatable).
*/
void PassUpdater::update(const Pass &pass, const QByteArray &lastModified)
{
    PassUpdatePrivate result;
    result.passTypeIdentifier = pass.passTypeIdentifier();
    result.serialNumber = pass.serialNumber();
    result.lastModified = lastModified;
    const QUrl url = pass.passUpdateUrl();
    const QString token = pass.authenticationToken();
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()) {
        result.errorString = u"the pass names no web service"_s;
    } else if (token.isEmpty()) {
        result.errorString = u"the pass has no authentication token"_s;
    } else if (!isAscii(token) || !isHeaderValue(token.toLatin1())) {
        result.errorString = u"the pass's authentication token holds characters that cannot be sent"_s;
    } else if (scheme != "https"_L1 && !(scheme == "http"_L1 && d->plainHttpAllowed)) {
        result.errorString = u"the pass's web service does not use HTTPS"_s;
    } else {
        result.url = url;
        auto exchange = std::make_shared<Exchange>();
        exchange->result = std::move(result);
        exchange->sentLastModified = isHeaderValue(lastModified) ? lastModified : QByteArray();
        QNetworkReply *reply = d->manager->get(d->requestFor(url, token.toLatin1(), exchange->sentLastModified));
        d->watch(reply, exchange);
        return;
    }
    result.status = PassUpdate::NotUpdatable;
    d->finishLater(std::move(result));
}

/*!
    Stops every request that has not reported yet; none of them reports.
*/
void PassUpdater::abort()
{
    ++d->generation;
    const auto inFlight = std::exchange(d->inFlight, {});
    for (const auto &[reply, exchange] : inFlight) {
        exchange->cancelled = true;
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
    }
}

void PassUpdaterPrivate::finishLater(PassUpdatePrivate &&result)
{
    const PassUpdate update = PassUpdatePrivate::make(std::move(result));
    QMetaObject::invokeMethod(
        q,
        [this, update, current = generation] {
            if (current == generation)
                Q_EMIT q->finished(update);
        },
        Qt::QueuedConnection);
}

// The request asks the network every time and stores nothing: the answer belongs to the token.
QNetworkRequest PassUpdaterPrivate::requestFor(const QUrl &url, const QByteArray &token,
                                               const QByteArray &lastModified) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "ApplePass " + token);
    if (!lastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", lastModified);
    // The token goes wherever the request goes: only to the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    request.setTransferTimeout(timeout);
    // A pass package is a ZIP archive already: a content coding saves nothing and risks a bomb.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (sslConfiguration)
        request.setSslConfiguration(*sslConfiguration);
    return request;
}

void PassUpdaterPrivate::watch(QNetworkReply *reply, const std::shared_ptr<Exchange> &exchange)
{
    inFlight.append({reply, exchange});
    reply->setReadBufferSize(ReadBufferSize);
    // The timer belongs to the reply, so it goes with it.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [this, reply, exchange] { onDeadline(reply, *exchange); });
    timer->start(deadline);
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [exchange](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            exchange->tlsErrors.append(error.errorString());
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [this, reply, exchange] { onMetaData(reply, *exchange); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply, exchange] { onReadyRead(reply, *exchange); });
    QObject::connect(reply, &QNetworkReply::finished, q, [this, reply, exchange] { onFinished(reply, *exchange); });
}

// A declared length past the cap is refused before a byte of the body is read.
void PassUpdaterPrivate::onMetaData(QNetworkReply *reply, Exchange &exchange)
{
    exchange.headersArrived = true;
    if (exchange.refusal || statusOf(reply) != 200)
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    exchange.announced = length.isValid() ? length.toLongLong() : -1;
    const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (length.isValid() && length.toLongLong() > maximumSize) {
        exchange.refusal = {PassUpdate::TooLarge, u"the new version is larger than %1 bytes"_s.arg(maximumSize)};
        reply->abort();
    } else if (!coding.isEmpty() && coding != "identity") {
        exchange.refusal = {PassUpdate::NotAPass,
                            u"the server encoded its answer as \"%1\" although none was asked for; an encoded answer "
                            "is not decoded, so that it cannot expand beyond its size"_s.arg(QString::fromLatin1(coding))};
        reply->abort();
    }
}

void PassUpdaterPrivate::onDeadline(QNetworkReply *reply, Exchange &exchange) const
{
    if (exchange.refusal)
        return;
    const QString text = exchange.headersArrived
        ? u"the server did not finish its answer within %1 ms (%2 bytes arrived)"_s.arg(deadline).arg(exchange.received)
        : u"the server did not answer within %1 ms"_s.arg(deadline);
    exchange.refusal = {PassUpdate::TimedOut, text};
    reply->abort();
}

// The body of any other status is read only to be dropped, under the same cap.
void PassUpdaterPrivate::onReadyRead(QNetworkReply *reply, Exchange &exchange)
{
    if (exchange.refusal)
        return;
    const QByteArray chunk = reply->readAll();
    exchange.received += chunk.size();
    if (exchange.received > maximumSize) {
        exchange.overCap = true;
        exchange.body.clear();
        if (statusOf(reply) == 200)
            exchange.refusal = {PassUpdate::TooLarge, u"the new version is larger than %1 bytes"_s.arg(maximumSize)};
        reply->abort();
        return;
    }
    if (statusOf(reply) == 200)
        exchange.body += chunk;
}

void PassUpdaterPrivate::onFinished(QNetworkReply *reply, Exchange &exchange)
{
    reply->deleteLater();
    inFlight.removeIf([reply](const auto &entry) { return entry.first == reply; });
    if (exchange.cancelled)
        return;
    // A reply that Qt closed itself, at its transfer time-out, has nothing left to read.
    if (!exchange.refusal && !exchange.overCap && reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        exchange.received += rest.size();
        exchange.body += rest;
    }
    conclude(reply, exchange);
    Q_EMIT q->finished(PassUpdatePrivate::make(std::move(exchange.result)));
}

void PassUpdaterPrivate::conclude(QNetworkReply *reply, Exchange &exchange) const
{
    PassUpdatePrivate &result = exchange.result;
    const int status = statusOf(reply);
    result.httpStatus = status;
    const QByteArray lastModified = reply->rawHeader("Last-Modified");
    result.lastModified = lastModified.isEmpty() ? exchange.sentLastModified : lastModified;
    const auto fail = [&result](PassUpdate::Status status, const QString &text) {
        result.status = status;
        result.errorString = text;
    };
    if (exchange.refusal)
        return fail(exchange.refusal->first, exchange.refusal->second);

    const QNetworkReply::NetworkError error = exchange.overCap ? QNetworkReply::NoError : reply->error();
    if (status == 304) {
        result.status = PassUpdate::NotModified;
    } else if (status == 401) {
        fail(PassUpdate::Unauthorized, u"the server refused the pass's authentication token (HTTP 401)"_s);
    } else if (status == 404 || status == 410) {
        fail(PassUpdate::Gone, u"the server does not know the pass (HTTP %1)"_s.arg(status));
    } else if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError) {
        // The updater aborts only after setting a refusal, so a cancel here is Qt's transfer time-out.
        // Qt says nothing of headers it cannot read (too many, too long) and waits: that shows here.
        fail(PassUpdate::TimedOut,
             exchange.headersArrived
                 ? u"the server sent nothing more for %1 ms, after %2 bytes of its answer"_s.arg(timeout).arg(exchange.received)
                 : u"no complete answer came for %1 ms: the server sent nothing, or headers too many or too large to "
                   "read"_s.arg(timeout));
    } else if (error == QNetworkReply::RemoteHostClosedError
               || (error == QNetworkReply::NoError && exchange.announced > exchange.received)) {
        // Qt tells a reset from a close mid-body by neither code nor text; sometimes it even takes
        // the close for the end of the answer.
        fail(PassUpdate::NetworkError, brokenOffText(exchange));
    } else if (error == QNetworkReply::SslHandshakeFailedError || !exchange.tlsErrors.isEmpty()) {
        fail(PassUpdate::NetworkError,
             u"the secure connection failed: "_s
                 + (exchange.tlsErrors.isEmpty() ? reply->errorString() : exchange.tlsErrors.join(u"; "_s)));
    } else if (error == QNetworkReply::TooManyRedirectsError) {
        fail(PassUpdate::RedirectRefused, u"the server redirected more than %1 times"_s.arg(MaximumRedirects));
    } else if (error == QNetworkReply::InsecureRedirectError) {
        fail(PassUpdate::RedirectRefused, u"the server redirected to another server or away from HTTPS"_s);
    } else if (status >= 100 && status < 200) {
        fail(PassUpdate::NetworkError, u"the server's answer ended before its status"_s);
    } else if (status != 0 && status != 200) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(PassUpdate::ServerError,
             u"the server answered HTTP %1"_s.arg(status) + (phrase.isEmpty() ? QString() : u' ' + phrase));
    } else if (error != QNetworkReply::NoError || status == 0) {
        fail(PassUpdate::NetworkError, reply->errorString());
    } else {
        concludeBody(exchange);
    }
}

void PassUpdaterPrivate::concludeBody(Exchange &exchange) const
{
    PassUpdatePrivate &result = exchange.result;
    PassLoader loader;
    std::unique_ptr<Pass> pass = loader.loadData(exchange.body, result.url.toDisplayString(QUrl::RemoveUserInfo));
    if (!pass) {
        result.status = PassUpdate::NotAPass;
        result.errorString = loader.errorString();
        return;
    }
    if (pass->passTypeIdentifier() != result.passTypeIdentifier || pass->serialNumber() != result.serialNumber) {
        result.status = PassUpdate::DifferentPass;
        result.errorString = u"the server sent another pass (%1, serial number %2)"_s.arg(pass->passTypeIdentifier(),
                                                                                             pass->serialNumber());
        return;
    }
    if (!trustAnchors.isEmpty()) {
        result.verification = Verification::verify(*pass, trustAnchors);
        if (!result.verification.isVerified()) {
            const QStringList findings = result.verification.findings();
            result.status = PassUpdate::NotVerified;
            result.errorString = u"the new version is not verified"_s
                + (findings.isEmpty() ? QString() : u": "_s + findings.constFirst());
            return;
        }
    }
    result.status = PassUpdate::Updated;
    result.data = std::move(exchange.body);
    result.pass = std::move(pass);
}

}
