#include "app/WindowStyler.h"

#include "app/AppearanceController.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace {

constexpr const char *styledProperty = "qvSized";
// The size the styling last gave the window: while it still has it, the user has not sized it.
constexpr const char *fittedProperty = "qvFittedSize";

// Centres a frame of `size` in `area`, keeping its top-left corner (and title bar) inside.
QPoint centredTopLeft(const QRect &area, const QSize &size)
{
    QPoint topLeft(area.x() + (area.width() - size.width()) / 2,
                   area.y() + (area.height() - size.height()) / 2);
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

QSize WindowStyler::chromeAbove(const QWidget *window)
{
    // The sizes are the content's: an in-window menu bar comes on top of them. A menu bar the desktop
    // shows outside the window (a native one) takes nothing.
    const auto *main = qobject_cast<const QMainWindow *>(window);
    const QWidget *bar = main ? main->menuWidget() : nullptr;
    if (!bar || bar->isHidden())
        return QSize(0, 0);
    if (const auto *menuBar = qobject_cast<const QMenuBar *>(bar); menuBar && menuBar->isNativeMenuBar())
        return QSize(0, 0);
    const int width = std::max(window->width(), int(windows::minimumSize.width()));
    const int height = bar->hasHeightForWidth() ? bar->heightForWidth(width) : bar->sizeHint().height();
    return QSize(0, std::max(0, height));
}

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
    const QSize chrome = chromeAbove(window);
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    // The window's frame is known once the window is shown (nothing before on X); the room is what
    // the screen leaves inside it.
    const QSize room = windows::screenBoundsWindows(QGuiApplication::platformName())
                           ? visible.size() - (window->frameGeometry().size() - window->geometry().size())
                           : QSize();
    window->setMinimumSize(windows::fittedToRoom(windows::minimumSize.toSize() + chrome, room));

    if (!window->property(styledProperty).toBool()) {
        window->setProperty(styledProperty, true);
        if (windows::isStillAtMinimum(window->size() - chrome)) {
            window->resize(windows::fittedToRoom(windows::defaultContentSize.toSize() + chrome, room));
            if (screen)
                centre(window, visible);
        }
        if (screen) {
            if (const auto size = windows::offscreenRepairSize(visible, window->frameGeometry())) {
                window->resize(windows::fittedToRoom(
                    size->toSize().expandedTo(windows::minimumSize.toSize()) + chrome, room));
                centre(window, visible);
            }
        }
        window->setProperty(fittedProperty, window->size());
    } else if (!room.isEmpty() && window->property(fittedProperty).toSize() == window->size() &&
               !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
               windows::fittedToRoom(window->size(), room) != window->size()) {
        // The first size was chosen before the frame was known, and the framed window overflows
        // the screen: it is brought within it, unless the user has sized it since.
        window->resize(windows::fittedToRoom(window->size(), room));
        centre(window, visible);
        window->setProperty(fittedProperty, window->size());
    }
    if (m_appearance)
        m_appearance->adoptApplicationAppearance(window);
}
