#include "updates/views/DownloadOpener.h"

#include <QDesktopServices>

bool DesktopDownloadOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
