#pragma once

#include "design/QVColor.h"
#include "model/DeviceCategory.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class GlassChip;
class GlassSearchField;
class PlainButton;
class QVLabel;
class RadarViewModel;
class SortPopover;
enum class DeviceSort;

// The row above the device grid, 30 high: the search field, the family chips with their counts over
// all devices, the "shown/total" count and the sort button with its popover. Every control writes
// the view model's filter and sort state; `refresh` re-reads it.
class DeviceControlsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 30;

    explicit DeviceControlsBar(RadarViewModel &viewModel, QWidget *parent = nullptr);

    void refresh();

    // The chip colour of a family.
    static QVColor tint(DeviceFamily family);
    static QString title(DeviceFamily family);
    static QString symbol(DeviceFamily family);
    static QString sortLabel(DeviceSort sort);
    // "7/12": shown devices over all devices.
    static QString countText(qsizetype shown, qsizetype total);
    // The same count as a screen reader says it: "7 appareils sur 12".
    static QString spokenCountText(qsizetype shown, qsizetype total);

    bool isSortShown() const;
    SortPopover *sortPopover() const { return m_sortPopover; }

private:
    void toggleSort();

    RadarViewModel &m_viewModel;
    GlassSearchField *m_search;
    GlassChip *m_allChip;
    QList<GlassChip *> m_familyChips;
    QVLabel *m_count;
    PlainButton *m_sortButton;
    QVLabel *m_sortTitle;
    QPointer<SortPopover> m_sortPopover;
    // The search and family last shown, to say the count when either changes.
    std::optional<QString> m_shownSearch;
    std::optional<DeviceFamily> m_shownFamily;
};

// The sort popover: "Trier par" and one row per sort order, the current one checked. Choosing a
// row reports it and closes the popover.
class SortPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int popoverWidth = 154;

    SortPopover(DeviceSort current, QWidget *parent);
    // Opens under `anchor`, centred on it.
    void popUp(QWidget *anchor);

signals:
    void chosen(DeviceSort sort);

protected:
    void paintEvent(QPaintEvent *event) override;
};
