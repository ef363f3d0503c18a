#include "views/main/DashboardView.h"

// The keyboard's walk through the main window: Tab follows the reading order of the screen rather than
// the order the widgets were built in, reaches cards the grid has not built yet, and stays in the device's
// panel while it is open; the panel takes the focus when it opens and gives it back to its card.

#include "state/RadarViewModel.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "views/main/DashboardFooter.h"
#include "views/main/DashboardTopBar.h"
#include "views/main/DemoBanner.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/DeviceControlsBar.h"
#include "views/main/MetricsGridView.h"
#include "views/main/NetworkSidebarView.h"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

namespace {

bool takesTab(const QWidget *widget, const QWidget *window)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisibleTo(window) && !widget->focusProxy();
}

// The Tab stops under `roots`, in reading order: by rows from the top (widgets whose middles lie within
// half a row of each other share one), then from the left.
QList<QWidget *> readingOrder(const QList<QWidget *> &candidates, const QWidget *window)
{
    struct Placed {
        QWidget *widget;
        QRect rect;
    };
    QList<Placed> placed;
    for (QWidget *w : candidates)
        placed.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        const int rowTolerance = std::max(4, std::min(a.rect.height(), b.rect.height()) / 2);
        if (std::abs(a.rect.center().y() - b.rect.center().y()) > rowTolerance)
            return a.rect.center().y() < b.rect.center().y();
        return a.rect.left() < b.rect.left();
    });
    QList<QWidget *> ordered;
    for (const Placed &p : placed)
        ordered << p.widget;
    return ordered;
}

QList<QWidget *> stopsUnder(const QList<QWidget *> &roots, const QWidget *window,
                            const QWidget *excluded = nullptr)
{
    QList<QWidget *> found;
    for (QWidget *root : roots) {
        if (!root || !root->isVisibleTo(window))
            continue;
        if (takesTab(root, window))
            found << root;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (excluded && (w == excluded || excluded->isAncestorOf(w)))
                continue;
            if (takesTab(w, window))
                found << w;
        }
    }
    return readingOrder(found, window);
}

} // namespace

QList<DashboardView::TabStop> DashboardView::tabStops() const
{
    QList<TabStop> stops;
    const auto add = [&stops](const QList<QWidget *> &widgets) {
        for (QWidget *w : widgets)
            stops.append({w, -1});
    };
    QWidget *window = this->window();
    if (m_overlay->isPresenting()) {
        add(stopsUnder({m_overlay}, window));
        return stops;
    }
    add(stopsUnder({m_topBar, m_topBar->scanButton()}, window));
    add(stopsUnder({m_banner}, window));
    add(stopsUnder({m_sidebar}, window));
    add(stopsUnder({m_metrics}, window));
    add(stopsUnder({m_controls}, window));
    DeviceGridView *grid = m_area->grid();
    // The grid is one stop, its current card; the arrow keys move inside it.
    if (m_area->showing() == DeviceAreaView::Showing::grid && !grid->order().isEmpty())
        stops.append({nullptr, grid->currentIndex()});
    add(stopsUnder({m_area}, window, grid));
    add(stopsUnder({m_footer}, window));
    return stops;
}

bool DashboardView::focusNextPrevChild(bool next)
{
    const QList<TabStop> stops = tabStops();
    if (stops.isEmpty())
        return QWidget::focusNextPrevChild(next);
    QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    if (auto *card = qobject_cast<DeviceCardView *>(focus)) {
        at = stops.indexOf(TabStop{nullptr, int(m_area->grid()->order().indexOf(card->device().id()))});
    } else if (focus) {
        for (qsizetype i = 0; i < stops.size() && at < 0; ++i) {
            if (stops[i].widget == focus)
                at = i;
        }
    }
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const TabStop &stop = stops[to];
    if (stop.widget)
        stop.widget->setFocus(reason);
    else
        m_area->grid()->focusCard(stop.card, reason);
    return true;
}

void DashboardView::followDetail(bool wasOpen)
{
    const bool open = m_overlay->isPresenting();
    QWidget *focus = QApplication::focusWidget();
    if (open && !wasOpen) {
        m_detailOpener = m_viewModel.selectedDeviceID();
        // Screen readers hear the panel open, then where the focus lands in it.
        if (QAccessible::isActive() && m_overlay->panel()) {
            QAccessibleEvent opened(m_overlay->panel(), QAccessible::DialogStart);
            QAccessible::updateAccessibility(&opened);
        }
        const QList<TabStop> stops = tabStops();
        if (!stops.isEmpty() && stops.first().widget)
            stops.first().widget->setFocus(Qt::OtherFocusReason);
    } else if (!open && wasOpen) {
        const std::optional<QString> opener = std::exchange(m_detailOpener, std::nullopt);
        if (QAccessible::isActive() && m_overlay->panel()) {
            QAccessibleEvent closed(m_overlay->panel(), QAccessible::DialogEnd);
            QAccessible::updateAccessibility(&closed);
        }
        // Focus left in the closing panel (or nowhere) goes back to the card that opened it.
        if (opener && (!focus || m_overlay->isAncestorOf(focus) || focus == this)) {
            const int index = int(m_area->grid()->order().indexOf(*opener));
            if (index >= 0 && m_area->showing() == DeviceAreaView::Showing::grid)
                m_area->grid()->focusCard(index, Qt::OtherFocusReason);
        }
    }
}
