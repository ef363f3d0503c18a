#include "app/AppIcon.h"

#include "BuildInfo.h"

#include <QFile>
#include <QGuiApplication>

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = QStringLiteral(":/icons/hicolor/%1x%1/apps/ombrevalte.png").arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

void installApplicationIcon()
{
    // Wayland compositors and task bars match windows to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ombrevalte::buildinfo::appId));
    const QIcon icon = applicationIcon();
    if (!icon.isNull())
        QGuiApplication::setWindowIcon(icon);
}
