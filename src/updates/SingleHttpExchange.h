#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <optional>

class QAbstractSocket;

namespace ombrevalte::updates {

// One HTTP/1.1 GET over a connection of its own, sent exactly once. Qt's HTTP layer sends a
// request again when the server closes the connection before answering; a version check must
// not, so the exchange is done here on a bare socket (TLS verified as usual for https).
class SingleHttpExchange : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorText;
        std::optional<int> status; // absent when no answer arrived
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
        bool bodyTooLarge = false;
    };

    SingleHttpExchange(QUrl url, QList<QPair<QByteArray, QByteArray>> headers, qint64 maximumBodyBytes,
                       QObject *parent = nullptr);
    ~SingleHttpExchange() override;

    void start();
    // Ends the exchange at once with OperationCanceledError (a deadline, a refused body).
    void abort();
    bool isFinished() const { return m_finished; }
    const Result &result() const { return m_result; }

    // Reads a complete or partial answer: status, headers and as much body as has arrived.
    // Says whether the answer is complete. Exposed for tests of the parsing.
    static bool parse(const QByteArray &bytes, bool connectionClosed, qint64 maximumBodyBytes, Result &result);

signals:
    void finished();

private:
    void sendRequest();
    void readAnswer();
    void socketClosed();
    void fail(QNetworkReply::NetworkError error, const QString &text);
    void finish();

    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    qint64 m_maximumBodyBytes;
    QAbstractSocket *m_socket = nullptr;
    QByteArray m_received;
    Result m_result;
    bool m_finished = false;
};

} // namespace ombrevalte::updates
