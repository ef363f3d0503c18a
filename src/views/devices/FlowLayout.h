#pragma once

#include "design/QVColor.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;

// Short labels as small capsule chips that fill rows from left to right and wrap onto a new row when
// the next chip would pass the available width. The rows are worked out from text widths measured in
// the font that draws the chips. Service names use one tint; the ports row mixes a bare caption with
// neutral chips, so each item carries its own look.
class FlowLayout : public QWidget {
    Q_OBJECT
public:
    struct ChipStyle {
        QFont font;
        double horizontalPadding = 7;
        double verticalPadding = 3.5;
        QVColor text;
        std::optional<QVColor> fill;   // none: a bare caption
        std::optional<QVColor> border; // stroked inside the capsule, 0.7 wide
    };
    struct Item {
        QString text;
        ChipStyle style;
    };

    // Service chips: 9-point medium rounded text in the tint at 0.92 on a capsule of the tint at 0.08
    // with a border of the tint at 0.16.
    FlowLayout(const QStringList &labels, const QVColor &tint, double spacing, double availableWidth,
               QWidget *parent = nullptr);
    FlowLayout(const QList<Item> &items, double spacing, double availableWidth, QWidget *parent = nullptr);

    static ChipStyle tintedStyle(const QVColor &tint);
    // The font chips are measured and drawn in: 9 points, medium, rounded; built once.
    static const QFont &measureFont();

    // ceil(text width) + 2 × horizontal padding + 1.
    static double chipWidth(const QString &text, const ChipStyle &style);
    static double chipHeight(const ChipStyle &style);
    // Item indices per row: a chip joins the row unless the row's width with it (gaps included) would
    // be strictly greater than `availableWidth`; a row always takes its first chip, however wide.
    static QList<QList<int>> rows(const QList<double> &widths, double spacing, double availableWidth);

    const QList<Item> &items() const { return m_items; }
    QList<QList<int>> rows() const;
    // Where each chip sits, by item index, for the current rows.
    QList<QRectF> chipRects() const;
    double contentHeight() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static void paintChip(QPainter &painter, const QRectF &rect, const Item &item, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Item> m_items;
    double m_spacing;
    double m_availableWidth;
};
