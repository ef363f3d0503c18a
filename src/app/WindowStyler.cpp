#include "app/WindowStyler.h"

#include "app/AppearanceController.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr const char *styledProperty = "qvSized";

// Centres a frame of `size` in `area`, keeping its top-left corner (and title bar) inside.
QPoint centredTopLeft(const QRect &area, const QSize &size)
{
    QPoint topLeft(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    topLeft.setX(std::max(topLeft.x(), area.x()));
    topLeft.setY(std::max(topLeft.y(), area.y()));
    return topLeft;
}

void centre(QWidget *window, const QRect &area)
{
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    window->move(centredTopLeft(area, window->size() + frameExtra));
}

} // namespace

bool WindowStyler::canBecomeMain(const QWidget *window)
{
    return window->isWindow() && window->windowType() == Qt::Window;
}

windows::WindowFacts WindowStyler::factsOf(const QWidget *window)
{
    return windows::WindowFacts{window->objectName(), QString::fromLatin1(window->metaObject()->className()),
                                window->isVisible(), canBecomeMain(window)};
}

void WindowStyler::configureWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        configure(window);
}

void WindowStyler::configure(QWidget *window)
{
    if (!windows::shouldStyle(factsOf(window)))
        return;
    if (window->objectName().isEmpty())
        window->setObjectName(QLatin1String(windows::mainIdentifier));
    window->setWindowTitle(QStringLiteral("Ombrevalte"));
    window->setMinimumSize(windows::minimumSize.toSize());

    if (!window->property(styledProperty).toBool()) {
        window->setProperty(styledProperty, true);
        QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (windows::isStillAtMinimum(window->size())) {
            window->resize(windows::defaultContentSize.toSize());
            if (screen)
                centre(window, screen->availableGeometry());
        }
        if (screen) {
            const QRect visible = screen->availableGeometry();
            if (const auto size = windows::offscreenRepairSize(visible, window->frameGeometry())) {
                window->resize(size->toSize().expandedTo(windows::minimumSize.toSize()));
                centre(window, visible);
            }
        }
    }
    if (appearance_)
        appearance_->adoptApplicationAppearance(window);
}
