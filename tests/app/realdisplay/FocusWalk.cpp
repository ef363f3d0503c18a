#include "FocusWalk.h"

#include "RealDisplay.h"

#include "design/QVClock.h"
#include "design/QVFocusRing.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Every stop of the walk must show a keyboard-focus ring: around the focused widget, the screen
// differs from the same place drawn with the focus elsewhere by a band at least 2 pixels wide (device
// pixels times the scale) whose colours stand at least 3:1 against what was there before. The band is
// looked for across the middle of each of the four sides, from a few pixels outside the widget to
// some way inside it, so that a ring drawn along the inside of the edge or around it both count.
namespace {

double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The longest run of pixels standing 3:1 against their unfocused look along one line.
int longestRun(const QImage &focused, const QImage &unfocused, QPoint from, QPoint step, int length)
{
    int best = 0, run = 0;
    for (int i = 0; i < length; ++i) {
        const QPoint p = from + step * i;
        if (!focused.rect().contains(p)) {
            run = 0;
            continue;
        }
        run = contrast(focused.pixel(p), unfocused.pixel(p)) >= 3.0 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

QString describe(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return w->accessibleName().isEmpty() ? name : name + QStringLiteral(" «") + w->accessibleName() + QStringLiteral("»");
}

// The stops the window's focus chain holds now, in its order from `start`.
QList<QWidget *> expectedStops(QWidget &main)
{
    QList<QWidget *> stops;
    QWidget *w = &main;
    for (int guard = 0; guard < 2000; ++guard) {
        w = w->nextInFocusChain();
        if (w == &main)
            break;
        if (w->window() == &main && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            stops << w;
    }
    return stops;
}

// The widget whose edge the ring of `focused` follows: the outermost of its parents that draws its ring
// (a search field around its text field), or the focused widget itself.
QWidget *ringOwner(QWidget &main, QWidget *focused)
{
    QWidget *owner = focused;
    for (QWidget *w = focused->parentWidget(); w && w != &main; w = w->parentWidget())
        if (QVFocusRing::shows(w))
            owner = w;
    return owner;
}

// Whether the focused widget shows a ring: a band on every side of the widget that draws it. The screen
// and the unfocused repaint of a stop without one are kept as pictures.
bool ringShows(RealDisplay &d, QWidget &main, QWidget *focused, const QString &label, const QString &stop)
{
    const qreal dpr = main.devicePixelRatioF();
    const int margin = 6;
    QWidget *owner = ringOwner(main, focused);
    const QRect logical(owner->mapTo(&main, QPoint(0, 0)), owner->size());
    const QRect around = logical.marginsAdded(QMargins(margin, margin, margin, margin)) & main.rect();
    QVClock::instance().freeze(QVClock::instance().now());
    const QImage shown = d.screenOver(&main, around).convertToFormat(QImage::Format_RGB32);
    // The same place with the focus on no widget of the window, drawn by the window itself.
    focused->clearFocus();
    QCoreApplication::processEvents();
    const QImage without = main.grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    focused->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVClock::instance().unfreeze();
    if (shown.isNull() || shown.size() != without.size()) {
        std::printf("  %s: the screen around it could not be read\n", qPrintable(label));
        return false;
    }
    const int need = int(std::ceil(2 * dpr));
    const QPoint inside = (logical.topLeft() - around.topLeft()) * dpr;
    const QSize size = logical.size() * dpr;
    const int reach = int(std::ceil((margin + 10) * dpr));
    const int out = int(std::ceil(margin * dpr));
    const int runs[4] = {
        longestRun(shown, without, QPoint(inside.x() - out, inside.y() + size.height() / 2), QPoint(1, 0), reach),
        longestRun(shown, without, QPoint(inside.x() + size.width() - 1 + out, inside.y() + size.height() / 2), QPoint(-1, 0), reach),
        longestRun(shown, without, QPoint(inside.x() + size.width() / 2, inside.y() - out), QPoint(0, 1), reach),
        longestRun(shown, without, QPoint(inside.x() + size.width() / 2, inside.y() + size.height() - 1 + out), QPoint(0, -1), reach),
    };
    const bool ok = std::all_of(std::begin(runs), std::end(runs), [&](int r) { return r >= need; });
    std::printf("  %s %s: ring %d/%d/%d/%d px at 3:1 (left/right/top/bottom, %d needed)\n", ok ? "ok  " : "FAIL",
                qPrintable(label), runs[0], runs[1], runs[2], runs[3], need);
    if (!ok) {
        const QString stem = QStringLiteral("%1/focus_walk-%2-%3").arg(d.pictureDir(), stop, focused->objectName());
        shown.save(stem + QStringLiteral("-screen.png"));
        without.save(stem + QStringLiteral("-unfocused.png"));
    }
    return ok;
}

} // namespace

bool focusWalk(RealDisplay &d, QWidget &main)
{
    d.pointAway();
    const QList<QWidget *> expected = expectedStops(main);
    std::printf("focus walk: %d stops in the main window's focus chain\n", int(expected.size()));
    QList<QWidget *> reached;
    QStringList failing;
    for (const char *key : {"Tab", "shift+Tab"}) {
        std::printf("%s:\n", key);
        for (int i = 0; i < expected.size() + 1; ++i) {
            d.key(QString::fromLatin1(key));
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused->window() != &main) {
                std::printf("  stop %d: the focus left the main window\n", i + 1);
                continue;
            }
            if (focused->focusProxy())
                focused = focused->focusProxy();
            const QString label = QStringLiteral("stop %1 %2").arg(i + 1).arg(describe(focused));
            if (!reached.contains(focused))
                reached << focused;
            if (!ringShows(d, main, focused, label,
                           QStringLiteral("%1%2").arg(QLatin1String(key[0] == 's' ? "backtab" : "tab")).arg(i + 1)) && !failing.contains(describe(focused)))
                failing << describe(focused);
        }
    }
    for (QWidget *w : expected)
        if (!reached.contains(w))
            std::printf("never reached with Tab: %s\n", qPrintable(describe(w)));
    std::printf("focus walk: %d stops reached, %d without a visible ring%s%s\n", int(reached.size()),
                int(failing.size()), failing.isEmpty() ? "" : ": ", qPrintable(failing.join(QStringLiteral(", "))));
    return failing.isEmpty();
}
