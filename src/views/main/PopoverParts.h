#pragma once

#include "design/CapsuleButton.h"
#include "design/FittingLabel.h"
#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVFonts.h"
#include "design/SymbolView.h"

#include <QWidget>

class QPainter;
class QVLabel;

// Small pieces the two popovers of the top bar share: texts, the activity spinner, capsule buttons.
namespace popover {

// A one-colour label in the interface font; always plain text.
QVLabel *text(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour,
              QWidget *parent, QVFonts::Design design = QVFonts::Design::rounded);

} // namespace popover

// The indeterminate activity indicator: twelve ticks whose brightness turns once a second.
// It asks the shared clock for frames only while shown, so a frozen clock freezes it.
class ActivitySpinner : public QWidget {
    Q_OBJECT
public:
    // `diameter` is the drawn size after the caller's scale.
    ActivitySpinner(double diameter, const QVColor &colour, QWidget *parent = nullptr);

    // `turn` runs from 0 to 1 over one revolution.
    static void paint(QPainter &painter, const QRectF &rect, double turn, const QColor &colour);
    static double turnAt(qint64 ms);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVColor m_colour;
};

namespace popover {

// The capsule button background: control fill bordered by the control stroke.
CapsuleButton::Style capsuleAction(const QString &symbol, double symbolSize, double textSize, double paddingH,
                                   double paddingV, double strokeWidth);
// A text-only plain button.
CapsuleButton::Style plainText(double textSize, QVFonts::Weight weight, const QVColor &colour);

} // namespace popover
