#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVKeptPicture.h"

#include <QAbstractButton>
#include <optional>

class QPainter;

enum class GlassChipStyle { normal, selected };

// A capsule filter chip: optional symbol, title and optional count badge.
// Selected, it is filled with its tint; normal, it is neutral and brightens
// while hovered (ease-out of 0.16 s). A change of style made in a
// transaction (QVTransaction) fades from one look to the other along its
// animation; any other shows at once. Clicking runs the button's action.
class GlassChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString symbol;           // optional symbol name
        std::optional<int> count; // shown also when 0
        GlassChipStyle style = GlassChipStyle::normal;
        QVColor tint;
        bool operator==(const Content &) const = default;
    };

    explicit GlassChip(const Content &content, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    void setContent(const Content &content);
    void setChipStyle(GlassChipStyle style);
    bool isHovered() const { return m_hovered; }
    // How far the selected look shows, 0 (normal) … 1 (selected).
    double selectionAmount() const;

    QSize sizeHint() const override;
    static QSizeF chipSize(const Content &content);
    // `hover` runs from 0 (rest) to 1 (hovered).
    static void paint(QPainter &painter, const QRectF &capsule, const Content &content, double hover,
                      QVColorScheme scheme);
    // Between the looks: the normal chip with the selected one over it at `selection` (0 … 1).
    static void paint(QPainter &painter, const QRectF &capsule, const Content &content, double hover,
                      double selection, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void setHovered(bool hovered);
    void describe();
    void followStyle(GlassChipStyle before);
    Content m_content;
    bool m_hovered = false;
    QVTransition m_hover{0.0};
    QVTransition m_selection;
    // The chip at rest, kept: a frame of something beneath or above a still chip (a glyph's halo over
    // the filter row) copies it instead of laying out its texts again.
    struct RestKey {
        QSize size;
        Content content;
        double hover = 0;
        double selection = 0;
        qreal dpr = 0;
        QVColorScheme scheme = QVColorScheme::light;
        bool operator==(const RestKey &) const = default;
    };
    QVKeptPicture<RestKey> m_rest;
};
