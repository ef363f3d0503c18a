#include "views/updates/DownloadOpener.h"

#include <QDesktopServices>

bool DesktopDownloadOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
