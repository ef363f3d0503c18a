#include "updates/ResponseIntake.h"

namespace ombrevalte::updates {

void ResponseIntake::headerLine(QByteArrayView line)
{
    const QByteArray text = line.toByteArray().trimmed();
    if (text.startsWith("HTTP/")) {
        m_contentLength.reset();
        m_encoded = false;
        return;
    }
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0)
        return;
    const QByteArray name = text.left(colon).trimmed().toLower();
    const QByteArray value = text.mid(colon + 1).trimmed();
    if (name == "content-length") {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        // A length that does not read as a count is left to the library, which refuses it.
        if (ok && length >= 0)
            m_contentLength = length;
    } else if (name == "content-encoding") {
        m_encoded = !value.isEmpty() && value.compare("identity", Qt::CaseInsensitive) != 0;
    }
}

bool ResponseIntake::announcesTooLarge() const
{
    return !m_encoded && m_contentLength && *m_contentLength > m_maximumBodyBytes;
}

bool ResponseIntake::append(QByteArrayView piece)
{
    if (m_tooLarge)
        return false;
    if (piece.size() > m_maximumBodyBytes - m_body.size()) {
        m_tooLarge = true;
        return false;
    }
    m_body.append(piece);
    return true;
}

} // namespace ombrevalte::updates
