#include "views/main/DashboardView.h"

// The main window's stops for the focus owner's Tab walk: in reading order, reaching cards the grid has
// not built yet, and only the device's panel while it is open; and the panel, which takes the focus when
// it opens and gives it back to its card.

#include "design/QVFocusOwner.h"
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

QList<DashboardView::TabStop> DashboardView::tabStops() const
{
    QList<TabStop> stops;
    const auto add = [&stops](const QList<QWidget *> &widgets) {
        for (QWidget *w : widgets)
            stops.append({w, -1});
    };
    QWidget *window = this->window();
    const auto under = [window](QWidget *root, const QWidget *excluded = nullptr) {
        return QVFocusOwner::stopsInReadingOrder({root}, window, excluded);
    };
    if (m_overlay->isPresenting()) {
        add(under(m_overlay));
        return stops;
    }
    add(QVFocusOwner::stopsInReadingOrder({m_topBar, m_topBar->scanButton()}, window));
    add(under(m_banner));
    add(under(m_sidebar));
    add(under(m_metrics));
    add(under(m_controls));
    DeviceGridView *grid = m_area->grid();
    // The grid is one stop, its current card; the arrow keys move inside it.
    if (m_area->showing() == DeviceAreaView::Showing::grid && !grid->order().isEmpty())
        stops.append({nullptr, grid->currentIndex()});
    add(under(m_area, grid));
    add(under(m_footer));
    return stops;
}

bool DashboardView::focusNextPrevChild(bool next)
{
    const QVFocusOwner::TabWalk walk{
        [this] {
            QList<QVFocusOwner::TabStop> stops;
            for (const TabStop &stop : tabStops())
                stops.append({stop.widget, stop.card});
            return stops;
        },
        [this](const QWidget *focus) {
            const auto *card = qobject_cast<const DeviceCardView *>(focus);
            return card ? int(m_area->grid()->order().indexOf(card->device().id())) : -1;
        },
        [this](int card, Qt::FocusReason reason) { m_area->grid()->focusCard(card, reason); }};
    return QVFocusOwner::instance().moveAlong(walk, next) || QWidget::focusNextPrevChild(next);
}

void DashboardView::followDetail(bool wasOpen)
{
    const bool open = m_overlay->isPresenting();
    QVFocusOwner &focus = QVFocusOwner::instance();
    if (open && !wasOpen) {
        // Focus left in the closing panel (or nowhere) goes back to the card that opened it.
        focus.rememberReturn(
            m_overlay, [this, opener = m_viewModel.selectedDeviceID()](Qt::FocusReason reason) {
                const int index = opener ? int(m_area->grid()->order().indexOf(*opener)) : -1;
                if (index >= 0 && m_area->showing() == DeviceAreaView::Showing::grid)
                    m_area->grid()->focusCard(index, reason);
            });
        // Screen readers hear the panel open, then where the focus lands in it.
        if (QAccessible::isActive() && m_overlay->panel()) {
            QAccessibleEvent opened(m_overlay->panel(), QAccessible::DialogStart);
            QAccessible::updateAccessibility(&opened);
        }
        const QList<TabStop> stops = tabStops();
        if (!stops.isEmpty() && stops.first().widget)
            stops.first().widget->setFocus(Qt::OtherFocusReason);
    } else if (!open && wasOpen) {
        if (QAccessible::isActive() && m_overlay->panel()) {
            QAccessibleEvent closed(m_overlay->panel(), QAccessible::DialogEnd);
            QAccessible::updateAccessibility(&closed);
        }
        focus.giveBack(m_overlay);
    }
}
