// Feeds arbitrary SSID bytes to the name decoding and its on-screen text. The shown text must hold no
// control, format or line-break character, and must give back the exact bytes it came from: two
// different names can then never show the same text.
#include "model/SafeText.h"
#include "network/wifi/WiFiNetworkList.h"

#include <cstdint>
#include <cstdlib>

namespace {

// One code point as text. Not `QString::fromUcs4`: it decodes UTF-32 and drops a U+FEFF as a byte-order mark.
QString textOf(char32_t point)
{
    if (QChar::requiresSurrogates(point)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(point)), QChar(QChar::lowSurrogate(point))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(point)));
}

// Reads the shown text back into bytes: "⟨U+XXXX⟩" is that code point, U+FFFD and two hexadecimal
// digits a byte that was not UTF-8, "↵" a line feed, anything else itself.
QByteArray bytesOf(const QString &shown)
{
    const QList<uint> points = shown.toUcs4();
    QByteArray bytes;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const uint c = points.at(i);
        if (c == 0x27E8) {
            qsizetype end = points.indexOf(0x27E9, i);
            if (end < i + 7 || points.at(i + 1) != 'U' || points.at(i + 2) != '+')
                std::abort();
            const QString digits = QString::fromUcs4(
                reinterpret_cast<const char32_t *>(points.constData()) + i + 3, end - i - 3);
            bool ok = false;
            const char32_t value = char32_t(digits.toUInt(&ok, 16));
            if (!ok || digits.size() < 4 || (value >= 0xD800 && value <= 0xDFFF))
                std::abort();
            bytes += textOf(value).toUtf8();
            i = end;
        } else if (c == 0xFFFD) {
            if (i + 2 >= points.size())
                std::abort();
            bool ok = false;
            const QString digits =
                QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()) + i + 1, 2);
            const uint byte = digits.toUInt(&ok, 16);
            if (!ok || digits != digits.toUpper() || byte < 0x80)
                std::abort();
            bytes.append(char(byte));
            i += 2;
        } else if (c == 0x21B5) {
            bytes.append('\n');
        } else {
            const char32_t point = c;
            const auto category = QChar::category(point);
            if (category == QChar::Other_Control || category == QChar::Other_Format ||
                category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
                QChar::isSurrogate(point))
                std::abort();
            bytes += textOf(point).toUtf8();
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = WiFiNetworkList::ssidText(bytes);
    const QString shown = text::shownOnOneLine(text::Outside(name)).text();
    if (!name.isEmpty() && bytesOf(shown) != bytes)
        std::abort();
    if (text::isolatedName(text::Outside(name)).text() != QChar(0x2068) + shown + QChar(0x2069))
        std::abort();
    if (text::mixesScripts(name) == text::scriptWarning(name).isEmpty())
        std::abort();
    (void)text::withoutControls(name, QLatin1Char('?'));
    return 0;
}
