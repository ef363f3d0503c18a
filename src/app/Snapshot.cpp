#include "app/Snapshot.h"

#include "app/WindowRules.h"
#include "app/WindowStyler.h"
#include "design/QVSheet.h"

#include <QApplication>
#include <QDialog>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

namespace snapshot {

Result capture(const QString &path, const std::optional<QString> &windowWord)
{
    QList<QWidget *> topLevels = QApplication::topLevelWidgets();
    // A sheet shown inside its window (Wayland) is still the window a user names: after the real ones,
    // so that the main window is still found first when no word is given.
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QDialog *sheet : window->findChildren<QDialog *>())
            if (QVSheet::layerOf(sheet) && sheet->isVisible())
                topLevels << sheet;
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
