#include "UserPaths.h"

#include "RealDisplay.h"

#include "design/GlassChip.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "views/main/DetailOverlay.h"

#include <QApplication>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace userpaths {
namespace {

template <typename T = QWidget> T *shown(QWidget &main, const char *name)
{
    auto *widget = main.findChild<T *>(QLatin1String(name));
    return widget && widget->isVisible() ? widget : nullptr;
}

// The cards wholly inside the grid's viewport, in reading order.
QList<DeviceCardView *> cardsInSight(QWidget &main)
{
    QList<DeviceCardView *> cards;
    auto *grid = main.findChild<QScrollArea *>(QStringLiteral("deviceGrid"));
    if (!grid)
        return cards;
    for (DeviceCardView *card : grid->findChildren<DeviceCardView *>()) {
        const QRect r(card->mapTo(grid->viewport(), QPoint(0, 0)), card->size());
        if (card->isVisible() && grid->viewport()->rect().contains(r))
            cards << card;
    }
    std::sort(cards.begin(), cards.end(),
              [](QWidget *a, QWidget *b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    return cards;
}

// The device whose panel shows, or nothing.
QString openPanel(QWidget &main)
{
    auto *overlay = shown(main, "detailOverlay");
    auto *panel = overlay ? overlay->findChild<DeviceDetailView *>() : nullptr;
    return panel && panel->isVisible() ? panel->device().id() : QString();
}

void clickNow(RealDisplay &d, const QWidget *widget)
{
    d.clickNow(widget);
}

bool panelOpensFor(QWidget &main, const QString &id)
{
    return QTest::qWaitFor([&] { return openPanel(main) == id; }, 2000);
}

// Escape closes the panel. A person clicks again as soon as the panel has left the screen and the
// scrim has faded, whatever the closing spring still has to settle.
bool escapeCloses(RealDisplay &d, QWidget &main)
{
    d.key(QStringLiteral("Escape"));
    auto *overlay = main.findChild<DetailOverlay *>();
    if (!overlay ||
        !QTest::qWaitFor([&] { return !overlay->isVisible() || overlay->presence() < 0.01; }, 3000)) {
        std::fprintf(stderr, "Escape left the panel open\n");
        return false;
    }
    return true;
}

// After Escape has closed a card's panel, one click on another card opens that card's panel, and one
// click on a family chip chooses that family, every time.
bool escapeThenOneClick(RealDisplay &d, QWidget &main)
{
    const QList<DeviceCardView *> cards = cardsInSight(main);
    if (cards.size() < 4) {
        std::fprintf(stderr, "the grid shows %d cards wholly\n", int(cards.size()));
        return false;
    }
    bool ok = true;
    for (int round = 0; round < 4; ++round) {
        DeviceCardView *first = cards[round];
        DeviceCardView *second = cards[(round + 1) % cards.size()];
        d.click(first);
        if (!panelOpensFor(main, first->device().id())) {
            std::fprintf(stderr, "round %d: the first card's panel did not open\n", round);
            return false;
        }
        d.waitStill(QStringLiteral("the first card's panel opened"));
        if (!escapeCloses(d, main))
            return false;
        clickNow(d, second);
        if (!panelOpensFor(main, second->device().id())) {
            std::fprintf(stderr, "round %d: one click on a card after Escape opened nothing\n", round);
            ok = false;
        }
        d.waitStill(QStringLiteral("the second card's panel opened"));
        if (!escapeCloses(d, main))
            return false;
    }

    // Escape, then one click on a chip.
    d.click(cards[0]);
    if (!panelOpensFor(main, cards[0]->device().id()))
        return false;
    d.waitStill(QStringLiteral("the first card's panel opened"));
    if (!escapeCloses(d, main))
        return false;
    auto *chip = shown<GlassChip>(main, "chip.screens");
    if (!chip)
        return false;
    clickNow(d, chip);
    if (!QTest::qWaitFor([&] { return chip->content().style == GlassChipStyle::selected; }, 2000)) {
        std::fprintf(stderr, "one click on a chip after Escape chose nothing\n");
        ok = false;
    }
    d.waitStill(QStringLiteral("the chip chosen"));
    d.pointAway();
    return d.check(QStringLiteral("chip-chosen")) && ok;
}

QString nameOf(const GlassChip *chip)
{
    return chip->objectName();
}
QString nameOf(const DeviceCardView *card)
{
    return card->device().id();
}

// Whether exactly the widget under the pointer, among `widgets`, shows its hover.
template <typename W> bool hoverFollowsPointer(const QList<W *> &widgets, const char *what)
{
    const QPoint pointer = QCursor::pos();
    bool ok = true;
    for (W *w : widgets) {
        const bool under = w->isVisible() && w->rect().contains(w->mapFromGlobal(pointer));
        if (w->isHovered() != under) {
            std::fprintf(stderr, "%s %s: %s under the pointer but %s\n", what, qPrintable(nameOf(w)),
                         under ? "is" : "is not", w->isHovered() ? "looks hovered" : "does not look hovered");
            ok = false;
        }
    }
    return ok;
}

// At the window's minimum width the chip strip is cut; scrolled sideways under a still pointer, the
// chip now under it shows the hover, and the one that was no longer does. The same for the grid's cards
// scrolled by the wheel.
bool hoverAfterWheel(RealDisplay &d, QWidget &main)
{
    main.window()->resize(1120, 720);
    auto *strip = main.findChild<QScrollArea *>(QStringLiteral("familyChips"));
    if (!strip || !QTest::qWaitFor([&] { return strip->horizontalScrollBar()->maximum() > 0; }, 3000)) {
        std::fprintf(stderr, "the chip strip is not cut at the minimum width\n");
        return false;
    }
    // The window manager's answer to the resize has come, and what it started has ended.
    d.waitPlaced(main.window());
    d.waitStill(QStringLiteral("the window's resize"));
    const QList<GlassChip *> chips = strip->findChildren<GlassChip *>();
    auto *computing = shown<GlassChip>(main, "chip.computing");
    if (!computing)
        return false;
    d.pointAt(computing);
    bool ok = hoverFollowsPointer(chips, "before the scroll: chip");
    const int before = strip->horizontalScrollBar()->value();
    d.scrollSideways(strip, 3);
    if (!QTest::qWaitFor([&] { return strip->horizontalScrollBar()->value() != before; }, 2000)) {
        std::fprintf(stderr, "the chip strip did not scroll sideways\n");
        return false;
    }
    d.waitStill(QStringLiteral("the chips' sideways scroll"));
    ok = hoverFollowsPointer(chips, "after the scroll: chip") && ok;
    ok = d.check(QStringLiteral("chips-scrolled")) && ok;

    auto *grid = main.findChild<QScrollArea *>(QStringLiteral("deviceGrid"));
    if (!grid)
        return false;
    const int top = grid->verticalScrollBar()->value();
    d.scroll(grid, 2); // points at the grid's middle, then turns the wheel
    if (!QTest::qWaitFor([&] { return grid->verticalScrollBar()->value() != top; }, 2000)) {
        std::fprintf(stderr, "the grid did not scroll\n");
        return false;
    }
    d.waitStill(QStringLiteral("the grid's scroll"));
    ok = hoverFollowsPointer(grid->findChildren<DeviceCardView *>(), "after the scroll: card") && ok;
    return ok;
}

} // namespace

const std::map<std::string, std::pair<Path, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Path, QStringList>> paths{
        {"escape_then_click", {escapeThenOneClick, {}}},
        {"hover_after_wheel", {hoverAfterWheel, {}}},
    };
    return paths;
}

} // namespace userpaths
