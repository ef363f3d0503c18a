#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace ombrevalte::updates {

// The part of an answer's handling that stays ours once the HTTP library has framed and decoded it:
// the header lines that matter for the size rule, and a body that stops growing at the cap. Fed in
// whatever pieces the library hands over; nothing here waits for the whole answer.
class ResponseIntake {
public:
    explicit ResponseIntake(qint64 maximumBodyBytes) : m_maximumBodyBytes(maximumBodyBytes) {}

    // One header line as received, line end included or not. A status line starts a new answer
    // (an interim 1xx answer is followed by the real one), forgetting the previous one's fields.
    void headerLine(QByteArrayView line);

    // True once the headers announce a plain body longer than the cap: no need to wait for it. A
    // compressed body's announced length says nothing about its decoded size, so it is let through
    // and counted as it is decoded.
    bool announcesTooLarge() const;

    // Decoded body bytes. Says false, keeping nothing of the piece, once the body would pass the cap:
    // the transfer is then to be ended.
    bool append(QByteArrayView piece);

    bool tooLarge() const { return m_tooLarge; }
    const QByteArray &body() const { return m_body; }

private:
    qint64 m_maximumBodyBytes;
    std::optional<qint64> m_contentLength;
    bool m_encoded = false;
    bool m_tooLarge = false;
    QByteArray m_body;
};

} // namespace ombrevalte::updates
