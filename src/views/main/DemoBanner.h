#pragma once

#include "design/QVColor.h"

#include <QWidget>

class QAbstractButton;

// The amber strip under the top bar during the demonstration, with its "Quitter la démo" button.
// The widget includes the 9-point gap above the strip.
class DemoBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int gapAbove = 9;

    explicit DemoBanner(QWidget *parent = nullptr);
    QAbstractButton *exitButton() const { return m_exitButton; }

    // The strip's rectangle inside a banner of `size` (below the gap).
    static QRectF stripRect(const QSizeF &size);
    static void paintStrip(QPainter &painter, const QRectF &strip, QVColorScheme scheme);

signals:
    void exitRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_exitButton;
};
