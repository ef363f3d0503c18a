#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, inside the test
// process. Each path answers with a canned response; every request is
// recorded as the server saw it.
class LocalFeedServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query, as sent
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QList<QByteArray> headerNames;         // in order, as sent
    };

    // What the server does with a request for one path.
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Send the headers and this much of the body, then hold the connection open.
        qsizetype stallAfter = -1;
        // Say nothing at all and hold the connection open.
        bool silent = false;
        // Say nothing and close the connection.
        bool hangUp = false;
    };

    LocalFeedServer();

    void route(const QByteArray &path, Response response);
    static Response json(const QByteArray &body, int status = 200);

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QByteArray &path) const;
    const QList<Request> &requests() const { return m_requests; }

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, Response> m_routes;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
