#pragma once

#include "design/QVClock.h"
#include "model/Device.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class EmptyStateView;
struct GridCard;
class PrimaryActionButton;
class QVItemList;
class RadarViewModel;

// The scrolling grid of device cards, one per shown device, keyed by device id. Cards are built
// only for the rows in or near sight; re-sorting or filtering slides the existing cards to their
// new places over 0.2 s.
class DeviceGridView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double cardHeight = 204;
    static constexpr double moveSeconds = 0.2;

    explicit DeviceGridView(RadarViewModel &viewModel, QWidget *parent = nullptr);
    ~DeviceGridView() override;

    void refresh();
    // The card of a device, if it is built.
    QWidget *cardFor(const QString &deviceID) const;
    // Scrolls the card at `index` of the grid's order into sight (building it) and gives it the focus.
    void focusCard(int index, Qt::FocusReason reason);
    // The card Tab reaches: the grid is one Tab stop, and the arrow keys, Home, End, Page Up and Page
    // Down move among its cards.
    int currentIndex() const;
    // What screen readers call the card at `index`, built or not.
    QString cardName(int index) const;
    // The devices in grid order, as last laid out.
    const QStringList &order() const { return m_order; }
    // Whether a card is sliding, coming in or going out.
    bool isMoving() const;
    // What of the viewport something else covers (empty for nothing): the cards wholly under it stand
    // still.
    void setCoveredRect(const QRect &viewportRect);
    // Cards of devices no longer shown, fading out (gone once they have).
    int leavingCount() const { return int(m_leaving.size()); }

signals:
    void renameRequested(const Device &device);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutCards(bool animate);
    void stepMoves();
    void applyCover();

    RadarViewModel &m_viewModel;
    QVItemList *m_content;
    QStringList m_order;
    QList<Device> m_shown;
    QHash<QString, GridCard *> m_cards;
    QList<GridCard *> m_leaving;
    QRect m_covered;
    QMetaObject::Connection m_frameConnection;
};

// The device area under the controls: the empty state while there is no device, the no-results
// panel while the filters leave none, else the grid.
class DeviceAreaView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { empty, noResults, grid };

    explicit DeviceAreaView(RadarViewModel &viewModel, QWidget *parent = nullptr);

    void refresh();
    Showing showing() const { return m_showing; }
    DeviceGridView *grid() const { return m_grid; }
    EmptyStateView *emptyState() const { return m_empty; }

signals:
    void renameRequested(const Device &device);

private:
    RadarViewModel &m_viewModel;
    Showing m_showing = Showing::empty;
    EmptyStateView *m_empty;
    QWidget *m_noResults;
    DeviceGridView *m_grid;
};
