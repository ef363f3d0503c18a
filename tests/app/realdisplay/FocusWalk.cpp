#include "FocusWalk.h"

#include "RealDisplay.h"

#include "design/QVClock.h"
#include "design/QVFocusRing.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <QTest>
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
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return w->accessibleName().isEmpty()
               ? name
               : name + QStringLiteral(" «") + w->accessibleName() + QStringLiteral("»");
}

bool inside(const QWidget &scope, const QWidget *w)
{
    return w && w->window() == scope.window() && (w == &scope || scope.isAncestorOf(w));
}

// The stops of `scope` that its window's focus chain holds now.
QList<QWidget *> expectedStops(QWidget &scope)
{
    QList<QWidget *> stops;
    QWidget *window = scope.window();
    QWidget *w = window;
    for (int guard = 0; guard < 4000; ++guard) {
        w = w->nextInFocusChain();
        if (w == window)
            break;
        if (inside(scope, w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            stops << w;
    }
    return stops;
}

// The widget whose edge the ring of `focused` follows: the outermost of its parents that draws its ring
// (a search field around its text field), or the focused widget itself.
QWidget *ringOwner(QWidget *focused)
{
    QWidget *owner = focused;
    for (QWidget *w = focused->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (QVFocusRing::shows(w))
            owner = w;
    return owner;
}

QRect placeIn(const QWidget *window, const QWidget *w)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Whether `a` comes before `b` as a page is read: by rows from the top (widgets whose middles lie within
// half the lower one's height share a row), then from the left.
bool readBefore(const QWidget *a, const QWidget *b)
{
    const QRect ra = placeIn(a->window(), a), rb = placeIn(b->window(), b);
    const int rowTolerance = std::max(4, std::min(ra.height(), rb.height()) / 2);
    if (std::abs(ra.center().y() - rb.center().y()) > rowTolerance)
        return ra.center().y() < rb.center().y();
    return ra.left() < rb.left();
}

// Stops sharing a parent must come in reading order: going once round, at most one step (the wrap back to
// the first of them) goes back on the page.
QStringList outOfOrder(const QList<QWidget *> &round)
{
    QStringList faults;
    QHash<QWidget *, QList<QWidget *>> byParent;
    for (QWidget *w : round)
        byParent[w->parentWidget()] << w;
    for (const QList<QWidget *> &group : std::as_const(byParent)) {
        if (group.size() < 2)
            continue;
        QStringList backwards;
        for (qsizetype i = 0; i < group.size(); ++i) {
            QWidget *from = group[i], *to = group[(i + 1) % group.size()];
            if (readBefore(to, from))
                backwards << describe(from) + QStringLiteral(" → ") + describe(to);
        }
        if (backwards.size() > 1)
            faults << backwards.join(QStringLiteral(", "));
    }
    return faults;
}

// Counts the Tab presses the application receives: a key sent returns before the application has
// handled it, and on a loaded machine a focus read too soon (or put back by a ring check) would run
// the walk out of step with its keys.
class TabPresses : public QObject {
public:
    TabPresses() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            count += key == Qt::Key_Tab || key == Qt::Key_Backtab;
        }
        return false;
    }
};

// Whether the ring around `focused` on screen is what is `wanted`: shown on every side, or on none.
bool measureRing(RealDisplay &d, QWidget *focused, const QString &label, const QString &picture, bool wanted);

} // namespace

namespace focuswalk {

void pressTab(RealDisplay &d, bool back)
{
    static TabPresses *presses = new TabPresses;
    const int before = presses->count;
    d.key(back ? QStringLiteral("shift+Tab") : QStringLiteral("Tab"));
    if (!QTest::qWaitFor([&] { return presses->count > before; }, 5000))
        std::printf("  the application never received %s\n", back ? "Shift+Tab" : "Tab");
}

QWidget *focused()
{
    QWidget *w = QApplication::focusWidget();
    return w && w->focusProxy() ? w->focusProxy() : w;
}

bool ringShows(RealDisplay &d, QWidget *focused, const QString &label, const QString &picture)
{
    return measureRing(d, focused, label, picture, true);
}

bool noRingShows(RealDisplay &d, QWidget *focused, const QString &label, const QString &picture)
{
    return measureRing(d, focused, label, picture, false);
}

} // namespace focuswalk

namespace {

bool measureRing(RealDisplay &d, QWidget *focused, const QString &label, const QString &picture, bool wanted)
{
    QWidget &window = *focused->window();
    const qreal dpr = window.devicePixelRatioF();
    const int margin = 6;
    QWidget *owner = ringOwner(focused);
    const QRect logical = placeIn(&window, owner);
    const QRect around = logical.marginsAdded(QMargins(margin, margin, margin, margin)) & window.rect();
    // A stop that its scroll area (or window) cuts shows no whole ring however it draws one.
    QRect sight = logical;
    for (const QWidget *w = owner; w != &window;) {
        w = w->parentWidget();
        sight &= placeIn(&window, w);
    }
    if (sight != logical) {
        std::printf("  FAIL %s: out of sight, %dx%d of its %dx%d shown\n", qPrintable(label), sight.width(),
                    sight.height(), logical.width(), logical.height());
        return false;
    }
    QVClock::instance().freeze(QVClock::instance().now());
    const QImage shown = d.screenOver(&window, around).convertToFormat(QImage::Format_RGB32);
    // The same place with the focus on no widget of the window, drawn by the window itself.
    focused->clearFocus();
    QCoreApplication::processEvents();
    const QImage without = window.grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    focused->setFocus(wanted ? Qt::TabFocusReason : Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QVClock::instance().unfreeze();
    if (shown.isNull() || shown.size() != without.size()) {
        std::printf("  FAIL %s: the screen around it could not be read\n", qPrintable(label));
        return false;
    }
    const int need = int(std::ceil(2 * dpr));
    const QPoint in = (logical.topLeft() - around.topLeft()) * dpr;
    const QSize size = logical.size() * dpr;
    const int reach = int(std::ceil((margin + 10) * dpr));
    const int out = int(std::ceil(margin * dpr));
    const int runs[4] = {
        longestRun(shown, without, QPoint(in.x() - out, in.y() + size.height() / 2), QPoint(1, 0), reach),
        longestRun(shown, without, QPoint(in.x() + size.width() - 1 + out, in.y() + size.height() / 2),
                   QPoint(-1, 0), reach),
        longestRun(shown, without, QPoint(in.x() + size.width() / 2, in.y() - out), QPoint(0, 1), reach),
        longestRun(shown, without, QPoint(in.x() + size.width() / 2, in.y() + size.height() - 1 + out),
                   QPoint(0, -1), reach),
    };
    const bool ok = wanted ? std::all_of(std::begin(runs), std::end(runs), [&](int r) { return r >= need; })
                           : std::none_of(std::begin(runs), std::end(runs), [&](int r) { return r >= need; });
    std::printf("  %s %s: ring %d/%d/%d/%d px at 3:1 (left/right/top/bottom, %d %s)\n", ok ? "ok  " : "FAIL",
                qPrintable(label), runs[0], runs[1], runs[2], runs[3], need,
                wanted ? "needed" : "on no side");
    // Every stop as the screen showed it, for the eye; without a ring, also as drawn without the focus.
    const QString stem =
        QStringLiteral("%1/%2-%3-%4").arg(d.pictureDir(), d.name(), picture, focused->objectName());
    shown.save(stem + QStringLiteral("-screen.png"));
    if (!ok)
        without.save(stem + QStringLiteral("-unfocused.png"));
    return ok;
}

} // namespace

namespace focuswalk {

bool walk(RealDisplay &d, QWidget &scope, const QString &name)
{
    const QList<QWidget *> expected = expectedStops(scope);
    const qsizetype count = expected.size();
    std::printf("%s: %d stops in its focus chain\n", qPrintable(name), int(count));
    bool ok = count > 0;
    QStringList failing;
    QList<QWidget *> rounds[2];
    for (int k = 0; k < 2; ++k) {
        std::printf("%s %s:\n", qPrintable(name), k == 0 ? "Tab" : "Shift+Tab");
        // Once round and one more, which must land where the round began. Cards the grid builds only
        // when reached can make the round longer than the chain held at the start.
        for (qsizetype i = 0; i < 2 * count + 4; ++i) {
            pressTab(d, k == 1);
            QWidget *f = focused();
            if (!inside(scope, f)) {
                std::printf("  FAIL stop %d: the focus left %s for %s\n", int(i + 1),
                            qPrintable(describe(&scope)), f ? qPrintable(describe(f)) : "nothing");
                ok = false;
                break;
            }
            rounds[k] << f;
            const QString label = QStringLiteral("stop %1 %2").arg(i + 1).arg(describe(f));
            const QString picture =
                QStringLiteral("%1-%2%3").arg(name, QLatin1String(k == 0 ? "tab" : "backtab")).arg(i + 1);
            if (!ringShows(d, f, label, picture) && !failing.contains(describe(f)))
                failing << describe(f);
            if (i > 0 && f == rounds[k].first())
                break;
        }
    }
    for (QWidget *w : expected)
        if (!rounds[0].contains(w) || !rounds[1].contains(w)) {
            std::printf("FAIL %s: never reached with %s: %s\n", qPrintable(name),
                        rounds[0].contains(w) ? "Shift+Tab" : "Tab", qPrintable(describe(w)));
            ok = false;
        }
    // Going round: each stop once, then back to the first; Shift+Tab steps back along the same round.
    const QList<QWidget *> &forth = rounds[0], &back = rounds[1];
    const qsizetype round = forth.size() - 1;
    if (ok &&
        (round < 1 || forth.first() != forth.last() ||
         QSet<QWidget *>(forth.begin(), forth.end() - 1).size() != round || back.size() != forth.size())) {
        std::printf("FAIL %s: Tab and Shift+Tab do not go once round the same stops (%d and %d presses)\n",
                    qPrintable(name), int(forth.size()), int(back.size()));
        ok = false;
    }
    for (qsizetype i = 0; ok && i < round; ++i) {
        QWidget *next = forth[(i + 1) % round];
        const qsizetype at = back.indexOf(next);
        if (at < 0 || back[(at + 1) % round] != forth[i]) {
            std::printf("FAIL %s: Shift+Tab from %s does not go back to %s\n", qPrintable(name),
                        qPrintable(describe(next)), qPrintable(describe(forth[i])));
            ok = false;
        }
    }
    if (ok)
        for (const QString &fault : outOfOrder(forth.mid(0, round))) {
            std::printf("FAIL %s: out of reading order: %s\n", qPrintable(name), qPrintable(fault));
            ok = false;
        }
    std::printf("%s: %d stops reached, %d without a visible ring%s%s\n", qPrintable(name),
                int(forth.size() - 1), int(failing.size()), failing.isEmpty() ? "" : ": ",
                qPrintable(failing.join(QStringLiteral(", "))));
    return ok && failing.isEmpty();
}

} // namespace focuswalk

bool focusWalk(RealDisplay &d, QWidget &main)
{
    d.pointAway();
    return focuswalk::walk(d, main, QStringLiteral("main"));
}
