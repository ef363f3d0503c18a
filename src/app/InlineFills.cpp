#include "app/InlineFills.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QRadialGradient>
#include <QSet>
#include <QVersionNumber>

// Qt's raster painter splits every fill of more than about a hundred spans (and every large image
// conversion) into pieces for a thread pool and waits for them, unless the painting thread belongs to that
// pool. The window's frames at rest are small: waking a helper thread and waiting for it costs more than
// the fill. Qt 6.8 and later read QT_NO_GUI_THREADPOOL once, when the painter first asks for its pool:
// set, there is no pool and the pieces run on the painting thread, drawing the same pixels. Earlier
// versions offer no public way to keep them there, and the pool's cost is accepted (measured with the
// demonstration at rest under X: see docs/DEVELOPMENT.md, "Large fills").

namespace {

QSet<QString> threadsOfThisProcess()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(tasks.cbegin(), tasks.cend());
}

} // namespace

namespace ombrevalte_entry {

void keepFillsOnMainThread()
{
    // Earlier versions do not read the variable, and a build against them may run on a later library.
    if (!qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL"))
        qputenv("QT_NO_GUI_THREADPOOL", "1");
}

bool qtReadsFillSwitch()
{
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
}

bool paintsOnMainThreadOnly()
{
    // A soft disc as large as the panels' glows: hundreds of spans and more pixels than any threshold for
    // splitting. Before the window's first frame no pool has a thread yet, so a piece handed to one starts a
    // thread of this process.
    constexpr int side = 512;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QSet<QString> before = threadsOfThisProcess();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(QPointF(side / 2.0, side / 2.0), side / 2.0);
        glow.setColorAt(0, QColor(11, 126, 159, 200));
        glow.setColorAt(1, QColor(85, 214, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(0, 0, side, side));
    }
    return (threadsOfThisProcess() - before).isEmpty();
}

} // namespace ombrevalte_entry
