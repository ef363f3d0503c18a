#pragma once

#include "design/QVColor.h"
#include "design/QVFonts.h"

#include <QAbstractButton>

#include <optional>

class QPainter;

// The one plain capsule button of every window: an optional symbol, then a text, centred on a
// capsule that may be filled and bordered inside. Links, chips, presets and the sheets' and
// windows' secondary actions are all one, told apart by their style only. It is no push button,
// so no dialog makes it a default button for Return; only the capsule answers clicks.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        QString symbol; // optional, before the text
        double symbolSize = 9;
        double textSize = 10;
        QVFonts::Weight textWeight = QVFonts::Weight::semibold;
        QVColor foreground;
        double paddingH = 10;
        double paddingV = 6;
        double spacing = 5;
        std::optional<QVColor> fill;
        // The fill while the pointer is over it or it is pressed; without it the fill stays.
        std::optional<QVColor> hoverFill;
        std::optional<QVColor> stroke;
        double strokeWidth = 0.8;
        // Whether Tab reaches it (and a ring then shows it has the focus).
        bool takesFocus = true;
        // Whether it keeps the size of its label, or takes the width a layout gives it.
        bool fixedSize = false;
    };

    // The secondary action: a text in textSecondary (after an optional symbol) on a controlFill
    // capsule bordered inside by controlStroke.
    static Style action(const QString &symbol, double symbolSize, double textSize, double paddingH,
                        double paddingV, double strokeWidth);

    CapsuleButton(const QString &text, const Style &style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    void setStyle(const Style &style);

    QSize sizeHint() const override;
    static QSizeF labelSize(const QString &text, const Style &style);
    static void paint(QPainter &painter, const QRectF &rect, const QString &text, const Style &style,
                      QVColorScheme scheme, bool hovered = false);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void applyStyle();
    Style m_style;
};
