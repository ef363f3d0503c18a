#include "FrameButtons.h"

#include "RealDisplay.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace framebuttons {
namespace {

// Qt's Wayland decorations ("bradient"): borders of 3, a title bar of 30, buttons 18 wide and 5 apart
// whose last ends 8 before the window's right edge, centred in the bar; close, maximise, minimise from
// the right. Logical pixels of the surface.
const QMargins qtFrame(3, 30, 3, 3);
constexpr int qtButtonWidth = 18;
constexpr int qtButtonSpacing = 5;
constexpr int qtButtonsRightMargin = 8;

QWidget *shownWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

QWidget *openWindow(RealDisplay &d, QWidget &main, const char *action, const char *name)
{
    auto *trigger = main.findChild<QAction *>(QLatin1String(action));
    if (!trigger)
        return nullptr;
    trigger->trigger();
    if (!QTest::qWaitFor([name] { return shownWindow(name) != nullptr; }, 5000)) {
        std::fprintf(stderr, "FAIL %s never appeared\n", name);
        return nullptr;
    }
    QWidget *window = shownWindow(name);
    (void)QTest::qWaitForWindowExposed(window->windowHandle(), 5000);
    // Placed and focused by the compositor: active, and the screen over it the same in two reads.
    (void)QTest::qWaitForWindowActive(window->windowHandle(), 5000);
    QImage before;
    (void)QTest::qWaitFor(
        [&] {
            d.forget(window);
            const QImage now = d.screenOver(window, window->rect());
            const bool still = !now.isNull() && now == before;
            before = now;
            return still;
        },
        5000);
    d.forget(window);
    return window;
}

// kwin's title bar over a window: its buttons' middles on screen, left to right, found as the runs of
// columns in the bar's right part where a glyph stands out from the bar's plain colour.
QList<QPoint> kwinButtons(RealDisplay &d, QWidget *window)
{
    const qreal dpr = window->devicePixelRatioF();
    constexpr int above = 60;
    const QImage band =
        d.screenOver(window, QRect(0, -above, window->width(), above)).convertToFormat(QImage::Format_RGB32);
    const QRect content = d.placeOnScreen(window);
    if (band.isNull() || content.isNull())
        return {};
    auto unlike = [](QRgb a, QRgb b, int by) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) > by;
    };
    // The bar's colour a little above the content, a quarter in from the left where no text is drawn;
    // the bar goes up as far as that colour does.
    const int column = band.width() / 4;
    const QRgb bar = band.pixel(column, band.height() - 3);
    int top = band.height() - 3;
    while (top > 0 && !unlike(band.pixel(column, top - 1), bar, 8))
        --top;
    if (band.height() - top < 12)
        return {};
    QList<QPoint> buttons;
    int runStart = -1;
    int lastGlyph = -10;
    // A run narrower than a glyph is the frame's outline at the window's edge.
    auto endRun = [&] {
        if (runStart >= 0 && lastGlyph - runStart >= 4 * dpr)
            buttons << content.topLeft() + QPoint((runStart + lastGlyph) / 2,
                                                  (top + band.height()) / 2 - int(std::round(above * dpr)));
        runStart = -1;
    };
    for (int x = std::max(0, band.width() - int(std::round(160 * dpr))); x < band.width(); ++x) {
        bool glyph = false;
        for (int y = top; y < band.height() - 1 && !glyph; ++y)
            glyph = unlike(band.pixel(x, y), bar, 80);
        if (!glyph)
            continue;
        if (x - lastGlyph > 4)
            endRun();
        if (runStart < 0)
            runStart = x;
        lastGlyph = x;
    }
    endRun();
    return buttons;
}

// Where to press `button` on `window`'s frame; none (after saying why) when the frame offers none.
std::optional<QPoint> buttonPlace(RealDisplay &d, QWidget *window, Button button, const char *what,
                                  bool resizable)
{
    if (d.compositor() != QLatin1String("kwin")) {
        if (const auto at = qtFrameButton(d, window, button))
            return at;
        // What a user has there is nothing: the press lands beside the window, and its effect is awaited.
        std::fprintf(stderr, "FAIL %s has no frame: pressing where Qt's title bar would be\n", what);
        const QRect content = d.placeOnScreen(window);
        const int fromRight = button == Button::close ? 1 : button == Button::maximise ? 2 : 3;
        return QPoint(content.right() + 1 - qtButtonsRightMargin - fromRight * qtButtonWidth -
                          (fromRight - 1) * qtButtonSpacing + qtButtonWidth / 2,
                      content.top() - qtFrame.top() + qtFrame.top() / 2);
    }
    if (window->windowHandle()->frameMargins() != QMargins()) {
        std::fprintf(stderr, "FAIL %s has Qt's own frame under kwin\n", what);
        return std::nullopt;
    }
    d.moveAwayNow(window);
    const QList<QPoint> buttons = kwinButtons(d, window);
    const int expected = resizable ? 3 : 2;
    std::printf("%s: kwin's title bar shows %d buttons\n", what, int(buttons.size()));
    if (buttons.size() != expected) {
        d.moveAwayNow(window);
        const QImage bar = d.screenOver(window, QRect(0, -40, window->width(), 40));
        bar.save(QStringLiteral("%1/%2-titlebar-%3.png").arg(d.pictureDir(), d.name(), window->objectName()));
        std::fprintf(stderr, "FAIL %s: kwin's title bar shows %d buttons, not %d (minimise,%s close)\n", what,
                     int(buttons.size()), expected, resizable ? " maximise," : "");
        return std::nullopt;
    }
    switch (button) {
    case Button::close:
        return buttons.last();
    case Button::minimise:
        return buttons.first();
    case Button::maximise:
        if (resizable)
            return buttons.at(1);
        return std::nullopt;
    }
    return std::nullopt;
}

bool press(RealDisplay &d, QWidget *window, Button button, const char *what, bool resizable)
{
    const auto at = buttonPlace(d, window, button, what, resizable);
    if (!at)
        return false;
    d.clickOnScreen(*at);
    return true;
}

bool pressMaximise(RealDisplay &d, QWidget *window, const char *what, bool resizable)
{
    const QSize before = window->size();
    if (!resizable && d.compositor() == QLatin1String("kwin"))
        return buttonPlace(d, window, Button::close, what, resizable).has_value(); // counted its buttons
    if (!press(d, window, Button::maximise, what, resizable))
        return false;
    if (!resizable) {
        // A while in which the window must keep its size: a compositor that does nothing with the
        // request sends nothing to wait for, so the while is the point.
        RealDisplay::wait(1200);
        const bool kept =
            QTest::qWaitFor([&] { return !window->isMaximized() && window->size() == before; }, 3000);
        std::printf("%s after its maximise button: %dx%d (its size %dx%d)\n", what, window->width(),
                    window->height(), before.width(), before.height());
        if (!kept)
            std::fprintf(stderr, "FAIL %s did not keep its size after its maximise button\n", what);
        return kept;
    }
    const bool grew = QTest::qWaitFor(
        [&] {
            return window->isMaximized() && window->width() > before.width() &&
                   window->height() >= before.height();
        },
        5000);
    std::printf("%s after its maximise button: %s, %dx%d (before %dx%d)\n", what,
                window->isMaximized() ? "maximised" : "not maximised", window->width(), window->height(),
                before.width(), before.height());
    if (!grew) {
        std::fprintf(stderr, "FAIL %s was not maximised by its maximise button\n", what);
        return false;
    }
    // The compositor shows the window at its new size once the window has drawn it.
    if (!QTest::qWaitFor(
            [&] {
                d.forget(window);
                return d.showsWindow(window);
            },
            10000)) {
        std::fprintf(stderr, "FAIL the screen does not show %s maximised\n", what);
        return false;
    }
    // Pressed again, at its new place, it gives the window its size back.
    if (!press(d, window, Button::maximise, what, resizable))
        return false;
    const bool back =
        QTest::qWaitFor([&] { return !window->isMaximized() && window->size() == before; }, 5000);
    std::printf("%s after its maximise button again: %dx%d\n", what, window->width(), window->height());
    if (!back)
        std::fprintf(stderr, "FAIL %s did not come back to its size after its maximise button again\n", what);
    const bool shownBack = QTest::qWaitFor(
        [&] {
            d.forget(window);
            return d.showsWindow(window);
        },
        10000);
    if (!shownBack)
        std::fprintf(stderr, "FAIL the screen does not show %s at its size again\n", what);
    d.forget(window);
    return back && shownBack;
}

bool pressMinimise(RealDisplay &d, QWidget *window, const char *what, bool resizable)
{
    d.moveAwayNow();
    d.forget(window);
    if (!d.showsWindow(window)) {
        std::fprintf(stderr, "FAIL %s is not on screen before its minimise button\n", what);
        return false;
    }
    if (!press(d, window, Button::minimise, what, resizable))
        return false;
    d.moveAwayNow();
    const bool hidden = QTest::qWaitFor([&] { return !d.showsWindow(window); }, 8000);
    std::printf("%s after its minimise button: %s\n", what,
                hidden ? "gone from the screen" : "still on screen");
    if (!hidden)
        std::fprintf(stderr, "FAIL %s stayed on screen after its minimise button\n", what);
    // A Wayland client cannot ask back a window its compositor minimised: it shows it anew.
    window->hide();
    window->setWindowState(Qt::WindowNoState);
    window->show();
    (void)QTest::qWaitForWindowExposed(window->windowHandle(), 5000);
    const bool back = QTest::qWaitFor(
        [&] {
            d.forget(window);
            return d.showsWindow(window);
        },
        10000);
    if (!back)
        std::fprintf(stderr, "FAIL %s did not come back on screen when shown again\n", what);
    return hidden && back;
}

bool pressClose(RealDisplay &d, QWidget *window, const char *what, bool resizable)
{
    d.moveAwayNow();
    if (!press(d, window, Button::close, what, resizable))
        return false;
    const bool closed = QTest::qWaitFor([&] { return !window->isVisible(); }, 5000);
    std::printf("%s after its close button: %s\n", what, closed ? "closed" : "still open");
    if (!closed)
        std::fprintf(stderr, "FAIL %s stayed open after its close button\n", what);
    return closed;
}

bool pressAll(RealDisplay &d, QWidget *window, const char *what, bool resizable)
{
    if (!window)
        return false;
    bool ok = pressMaximise(d, window, what, resizable);
    ok = pressMinimise(d, window, what, resizable) && ok;
    return pressClose(d, window, what, resizable) && ok;
}

} // namespace

std::optional<QPoint> qtFrameButton(RealDisplay &d, QWidget *window, Button button)
{
    const QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (margins.top() <= 0)
        return std::nullopt;
    const QRect content = d.placeOnScreen(window);
    if (content.isNull())
        return std::nullopt;
    const qreal dpr = window->devicePixelRatioF();
    const int fromRight = button == Button::close ? 1 : button == Button::maximise ? 2 : 3;
    // The buttons' right end is the content's right edge less the margin (both in the surface's terms).
    const qreal middle = qtButtonsRightMargin + fromRight * qtButtonWidth +
                         (fromRight - 1) * qtButtonSpacing - qtButtonWidth / 2.0;
    return QPoint(content.right() + 1 - int(std::round(middle * dpr)),
                  content.top() - int(std::round((margins.top() - margins.top() / 2.0) * dpr)));
}

bool pressEveryFrameButton(RealDisplay &d, QWidget &main)
{
    // Found once while nothing covers it: help and About may cover it later, and it keeps this place.
    if (d.placeOnScreen(&main).isNull())
        return false;
    bool ok = pressAll(d, openWindow(d, main, "action.help", "qv.aux.help"), "the help window", true);
    ok = pressAll(d, openWindow(d, main, "action.about", "qv.aux.about"), "the About window", false) && ok;
    // The main window last: closed, it ends nothing here while the check still runs.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    d.forget(&main);
    return pressAll(d, &main, "the main window", true) && ok;
}

} // namespace framebuttons
