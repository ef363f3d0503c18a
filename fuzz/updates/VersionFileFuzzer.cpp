// Version files from anywhere: decoding never crashes, and whatever decodes
// gives offers whose download address keeps to the browser's address rule and
// whose title shows every control.
#include "updates/UpdateInfo.h"
#include "updates/UpdateOffer.h"
#include "updates/UpdateUrlPolicy.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ombrevalte::updates;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Number texts read back as the same double.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value) && jsonNumberText(value).toDouble() != value)
            std::abort();
    }

    const UpdateInfoDecoding decoding = decodeUpdateInfo(bytes);
    const auto *info = std::get_if<UpdateInfo>(&decoding);
    if (!info)
        return 0;
    if (info->latestVersionText.trimmed().isEmpty())
        std::abort();
    for (const QString &line : info->changelog) {
        if (line.isEmpty() || line != line.trimmed())
            std::abort();
    }
    for (const char *current : {"", "0.0.1", "3.0.0", "v99.0.0-rc.1"}) {
        const auto offer =
            UpdateOffer::make(*info, QString::fromLatin1(current), QStringLiteral("Ombrevalte"),
                              QStringLiteral("https://editeur.test/logiciels/"));
        if (offer && offer->downloadURL && !isAllowedBrowserURL(*offer->downloadURL))
            std::abort();
        if (!offer)
            continue;
        // The title holds no control and nothing invisible but the isolates around name and version.
        const QString title = offer->title();
        qsizetype isolates = 0;
        for (const QChar c : title) {
            if (c == QChar(0x2068) || c == QChar(0x2069))
                ++isolates;
            else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                     c == QChar(0x2028) || c == QChar(0x2029))
                std::abort();
        }
        if (isolates != 4)
            std::abort();
    }
    return 0;
}
