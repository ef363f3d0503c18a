#include "app/Snapshot.h"

#include "app/WindowRules.h"
#include "app/WindowStyler.h"

#include <QApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

namespace snapshot {

Result capture(const QString &path, const std::optional<QString> &windowWord)
{
    const QList<QWidget *> topLevels = QApplication::topLevelWidgets();
    QList<windows::WindowFacts> facts;
    for (const QWidget *window : topLevels)
        facts << WindowStyler::factsOf(window);
    const auto index = windows::snapshotWindow(facts, windowWord);
    if (!index)
        return Result{Outcome::noWindow, QString()};

    const QPixmap image = topLevels[*index]->grab();
    if (image.isNull())
        return Result{Outcome::failed, QStringLiteral("the window could not be drawn")};
    QImageWriter writer(path, "png");
    if (!writer.write(image.toImage()))
        return Result{Outcome::failed, writer.errorString()};
    return Result{Outcome::written, QString()};
}

} // namespace snapshot
