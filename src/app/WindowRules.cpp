#include "app/WindowRules.h"

#include <algorithm>

namespace windows {

bool matchesSnapshotWord(const WindowFacts &window, const QString &word)
{
    const QString lowered = word.toLower();
    if (lowered == u"about" || lowered == u"apropos")
        return window.identifier == QLatin1String(aboutIdentifier);
    if (lowered == u"help" || lowered == u"faq" || lowered == u"aide")
        return window.identifier == QLatin1String(helpIdentifier);
    if (lowered == u"update" || lowered == u"maj")
        return window.identifier == QLatin1String(updateIdentifier);
    if (lowered == u"settings" || lowered == u"reglages" || lowered == u"preferences")
        return window.className.contains(QLatin1String("Popover"));
    if (lowered == u"main")
        return window.identifier == QLatin1String(mainIdentifier);
    return false;
}

std::optional<qsizetype> snapshotWindow(const QList<WindowFacts> &windows, const std::optional<QString> &word)
{
    auto firstVisible = [&](auto &&fits) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (windows[i].visible && fits(windows[i]))
                return i;
        }
        return std::nullopt;
    };
    if (word) {
        if (auto index = firstVisible([&](const WindowFacts &w) { return matchesSnapshotWord(w, *word); }))
            return index;
    }
    if (auto index =
            firstVisible([](const WindowFacts &w) { return w.identifier == QLatin1String(mainIdentifier); }))
        return index;
    if (auto index = firstVisible([](const WindowFacts &w) { return w.canBecomeMain; }))
        return index;
    return firstVisible([](const WindowFacts &) { return true; });
}

bool shouldStyle(const WindowFacts &window)
{
    return window.canBecomeMain && !window.identifier.startsWith(QLatin1String(auxiliaryPrefix));
}

bool isStillAtMinimum(const QSizeF &contentSize)
{
    return contentSize.width() <= stillMinimumSize.width() &&
           contentSize.height() <= stillMinimumSize.height();
}

std::optional<QSizeF> offscreenRepairSize(const QRectF &visibleArea, const QRectF &frame)
{
    const QRectF overlap = visibleArea.intersected(frame);
    const bool offscreen =
        overlap.isEmpty() || overlap.height() < smallestVisibleHeight || frame.top() < visibleArea.top();
    if (!offscreen)
        return std::nullopt;
    return QSizeF(std::min(visibleArea.width() - screenMargin, defaultContentSize.width()),
                  std::min(visibleArea.height() - screenMargin, defaultContentSize.height()));
}

QSize fittedToRoom(const QSize &wanted, const QSize &room)
{
    if (room.isEmpty())
        return wanted;
    return wanted.boundedTo(room);
}

bool screenBoundsWindows(const QString &platformName)
{
    return platformName != u"offscreen" && platformName != u"minimal";
}

bool isFixedSize(Qt::WindowType type, const QSize &minimum, const QSize &maximum)
{
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)
        return false;
    return !minimum.isEmpty() && minimum == maximum;
}

Qt::WindowFlags fixedSizeFlags(Qt::WindowFlags flags)
{
    const Qt::WindowFlags kind = flags & Qt::WindowType_Mask;
    const Qt::WindowFlags kept = flags & (Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    return kind | kept | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

bool desktopKeepsSizeBounds(const QString &currentDesktop)
{
    for (const QString &name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString desktop = name.trimmed();
        if (desktop.compare(u"GNOME", Qt::CaseInsensitive) == 0 ||
            desktop.compare(u"KDE", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QSize platformMaximum(const QSize &fixed, bool wayland, const QString &currentDesktop)
{
    constexpr int unbounded = (1 << 24) - 1; // QWIDGETSIZE_MAX
    return wayland && !desktopKeepsSizeBounds(currentDesktop) ? QSize(unbounded, unbounded) : fixed;
}

bool needsPuttingBack(Qt::WindowStates state)
{
    return state & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

} // namespace windows
