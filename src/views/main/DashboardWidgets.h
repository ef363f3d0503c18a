#pragma once

#include "design/ControlFrame.h"
#include "design/FittingLabel.h"
#include "design/QVColor.h"
#include "design/QVFonts.h"

#include <QAbstractButton>
#include <QWidget>

class QVLabel;

// Small building blocks the dashboard's rows share.
namespace dashboard {

// A one-line plain-text label in the given face and theme colour.
QVLabel *text(const QString &value, double size, QVFonts::Weight weight, QVFonts::Design design,
              const QVColor &colour, QWidget *parent);

} // namespace dashboard

// A button drawn as its label only (no chrome): a row of children laid out by the caller. It answers
// clicks anywhere on itself; a pointing-hand cursor says it is a button.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The corner radius of the keyboard-focus ring around it (a capsule when negative).
    void setFocusRingRadius(double radius) { m_focusRingRadius = radius; }

protected:
    void paintEvent(QPaintEvent *) override;
    void paintFocusRing(QPainter &painter) const;

private:
    double m_focusRingRadius = 6;
};
