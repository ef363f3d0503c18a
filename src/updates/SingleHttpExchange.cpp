#include "updates/SingleHttpExchange.h"

#include "updates/UpdateUrlPolicy.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>

namespace ombrevalte::updates {

namespace {

constexpr qsizetype maximumHeaderBytes = 64 * 1024;

// Decodes a chunked body as far as it has arrived. Says whether the last chunk was seen; sets
// `tooLarge` once the decoded body passes the limit.
bool decodeChunked(const QByteArray &encoded, qint64 maximumBodyBytes, QByteArray &body, bool &tooLarge)
{
    body.clear();
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = encoded.indexOf("\r\n", at);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qint64 size = encoded.mid(at, lineEnd - at).split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return false;
        if (size == 0)
            return true;
        if (body.size() + size > maximumBodyBytes) {
            tooLarge = true;
            return true;
        }
        const qsizetype dataStart = lineEnd + 2;
        if (encoded.size() < dataStart + size + 2)
            return false;
        body += encoded.mid(dataStart, size);
        at = dataStart + size + 2;
    }
}

} // namespace

SingleHttpExchange::SingleHttpExchange(QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                                       qint64 maximumBodyBytes, QObject *parent)
    : QObject(parent), m_url(std::move(url)), m_headers(std::move(headers)), m_maximumBodyBytes(maximumBodyBytes)
{
}

SingleHttpExchange::~SingleHttpExchange() = default;

void SingleHttpExchange::start()
{
    const bool secure = m_url.scheme() == QLatin1String("https");
    if (secure) {
        auto *ssl = new QSslSocket(this);
        // Certificate errors are never ignored: the handshake then fails and the exchange with it.
        connect(ssl, &QSslSocket::encrypted, this, &SingleHttpExchange::sendRequest);
        m_socket = ssl;
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QAbstractSocket::connected, this, &SingleHttpExchange::sendRequest);
    }
    if (isLoopbackHost(m_url.host()))
        m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QIODevice::readyRead, this, &SingleHttpExchange::readAnswer);
    connect(m_socket, &QAbstractSocket::disconnected, this, &SingleHttpExchange::socketClosed);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            socketClosed();
            break;
        case QAbstractSocket::ConnectionRefusedError:
            fail(QNetworkReply::ConnectionRefusedError, m_socket->errorString());
            break;
        case QAbstractSocket::HostNotFoundError:
            fail(QNetworkReply::HostNotFoundError, m_socket->errorString());
            break;
        case QAbstractSocket::SslHandshakeFailedError:
            fail(QNetworkReply::SslHandshakeFailedError, m_socket->errorString());
            break;
        case QAbstractSocket::SocketTimeoutError:
            fail(QNetworkReply::TimeoutError, m_socket->errorString());
            break;
        default:
            fail(QNetworkReply::UnknownNetworkError, m_socket->errorString());
        }
    });
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        ssl->connectToHostEncrypted(m_url.host(), port);
    else
        m_socket->connectToHost(m_url.host(), port);
}

void SingleHttpExchange::abort()
{
    fail(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
}

void SingleHttpExchange::sendRequest()
{
    if (m_finished)
        return;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (m_url.port() != -1)
        host += ':' + QByteArray::number(m_url.port());
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : m_headers)
        request += name + ": " + value + "\r\n";
    request += "Connection: close\r\n\r\n";
    m_socket->write(request);
}

void SingleHttpExchange::readAnswer()
{
    if (m_finished)
        return;
    m_received += m_socket->readAll();
    if (parse(m_received, false, m_maximumBodyBytes, m_result))
        finish();
    else if (!m_result.status && m_received.size() > maximumHeaderBytes)
        fail(QNetworkReply::ProtocolFailure, QStringLiteral("en-têtes de réponse trop longs"));
}

void SingleHttpExchange::socketClosed()
{
    if (m_finished)
        return;
    m_received += m_socket->readAll();
    if (m_received.isEmpty()) {
        fail(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"));
        return;
    }
    if (parse(m_received, true, m_maximumBodyBytes, m_result))
        finish();
    else
        fail(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"));
}

void SingleHttpExchange::fail(QNetworkReply::NetworkError error, const QString &text)
{
    if (m_finished)
        return;
    m_result.error = error;
    m_result.errorText = text;
    finish();
}

void SingleHttpExchange::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit finished();
}

bool SingleHttpExchange::parse(const QByteArray &bytes, bool connectionClosed, qint64 maximumBodyBytes, Result &result)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype headerEnd = bytes.indexOf("\r\n\r\n", start);
        if (headerEnd < 0)
            return false;
        const QList<QByteArray> lines = bytes.mid(start, headerEnd - start).split('\n');
        const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
        bool ok = false;
        const int status = statusLine.value(1).toInt(&ok);
        if (!statusLine.value(0).startsWith("HTTP/1.") || !ok) {
            result.error = QNetworkReply::ProtocolFailure;
            result.errorText = QStringLiteral("réponse HTTP illisible");
            return true;
        }
        start = headerEnd + 4;
        if (status >= 100 && status < 200)
            continue; // an interim answer; the real one follows
        result.status = status;
        result.headers.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                result.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        break;
    }
    const QByteArray rest = bytes.mid(start);
    result.bodyTooLarge = false;
    if (*result.status == 204 || *result.status == 304) {
        result.body.clear();
        return true;
    }
    if (result.headers.value("transfer-encoding").toLower().contains("chunked")) {
        const bool complete = decodeChunked(rest, maximumBodyBytes, result.body, result.bodyTooLarge);
        return complete || result.bodyTooLarge || connectionClosed;
    }
    if (result.headers.contains("content-length")) {
        bool ok = false;
        const qint64 length = result.headers.value("content-length").toLongLong(&ok);
        if (ok && length > maximumBodyBytes) {
            result.bodyTooLarge = true;
            return true;
        }
        if (ok) {
            result.body = rest.left(length);
            return rest.size() >= length;
        }
    }
    // Delimited by the end of the connection.
    if (rest.size() > maximumBodyBytes) {
        result.bodyTooLarge = true;
        return true;
    }
    result.body = rest;
    return connectionClosed;
}

} // namespace ombrevalte::updates
