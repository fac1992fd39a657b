// SPDX-License-Identifier: MIT
#pragma once

// A web server on 127.0.0.1 for tests of the update exchange: it records each request and answers
// with whatever bytes the test gives, over plain TCP or TLS.

#include <QByteArray>
#include <QList>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

class TestHttpServer : public QObject
{
public:
    //! Answers one request; \a request holds its line and headers, up to the empty line.
    using Handler = std::function<void(QTcpSocket *socket, const QByteArray &request)>;

    //! A plain HTTP server, or an HTTPS one when \a tls is given.
    explicit TestHttpServer(const QSslConfiguration *tls = nullptr)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            server->setSslConfiguration(*tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
        m_server->listen(QHostAddress::LocalHost);
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    quint16 port() const { return m_server->serverPort(); }
    //! The base address as \a host sees it, such as "http://127.0.0.1:4711".
    QByteArray origin(const char *scheme = "http", const char *host = "127.0.0.1") const
    {
        return scheme + QByteArray("://") + host + ':' + QByteArray::number(port());
    }
    const QList<QByteArray> &requests() const { return m_requests; }

    //! The value of header \a name in \a request, byte for byte; empty when it is absent.
    static QByteArray header(const QByteArray &request, const QByteArray &name)
    {
        const QList<QByteArray> lines = request.split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    //! The request target of \a request's first line, such as "/v1/passes/x/1".
    static QByteArray target(const QByteArray &request) { return request.split(' ').value(1); }

    //! Writes a whole answer with \a status line, \a headers (each ending in CRLF) and \a body, then
    //! closes the connection unless \a keepAlive.
    static void reply(QTcpSocket *socket, const QByteArray &status, const QByteArray &headers = {},
                      const QByteArray &body = {}, bool keepAlive = false)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + (keepAlive ? "\r\n" : "\r\nConnection: close\r\n") + headers + "\r\n" + body);
        if (!keepAlive)
            socket->disconnectFromHost();
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Requests without a body, one after the other on a connection that is kept alive.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
                    const QByteArray request = buffer->left(end + 2);
                    buffer->remove(0, end + 4);
                    m_requests.append(request);
                    if (m_handler)
                        m_handler(socket, request);
                }
            });
        }
    }

    QTcpServer *m_server = nullptr;
    Handler m_handler;
    QList<QByteArray> m_requests;
};
