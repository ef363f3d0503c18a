#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"

#include <QAbstractButton>
#include <optional>

class QPainter;
class QVShadowCaster;

// The capsule call-to-action: label (optional symbol and text) on a gradient
// from `highlight` (cyanBright when absent) to `tint`, with a shadow of the
// tint; greyed and without shadow while busy (busy changes only the look).
// Pressed, it shrinks to 0.965 with a spring. The widget's box is the capsule:
// its shadow is cast outside it, so layouts line up the capsule itself.
class PrimaryActionButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        bool isBusy = false;
        QVColor tint;
        std::optional<QVColor> highlight;
    };
    struct Label {
        QString text;
        QString symbol;         // optional symbol name
        double symbolSize = 10; // points
        // Drawn as a bold system symbol of that size (its visible shape as large as the size), rather
        // than as the icon font's glyph at that size.
        bool boldSymbol = false;
    };

    explicit PrimaryActionButton(const QString &text, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    void setStyle(const Style &style);
    void setBusy(bool busy);
    void setSymbol(const QString &name, double size, bool bold = false);

    QSize sizeHint() const override;
    // The shadow is cast into the parent; where the parent hugs the button, into `host`, an ancestor
    // with room around it.
    void setShadowHost(QWidget *host);

    // Draws the capsule with its shadow around `capsule` (the capsule's own rectangle).
    static void paint(QPainter &painter, const QRectF &capsule, const Label &label, const Style &style,
                      double scale, QVColorScheme scheme);
    // The capsule alone, and its shadow alone.
    static void paintCapsule(QPainter &painter, const QRectF &capsule, const Label &label, const Style &style,
                             double scale, QVColorScheme scheme);
    static void paintShadow(QPainter &painter, const QRectF &capsule, const Style &style, double scale,
                            QVColorScheme scheme);
    // How far the shadow reaches beyond the capsule.
    static QMarginsF shadowMargins();
    static QSizeF capsuleSize(const Label &label);

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override {}

private:
    Label label() const;
    void updateShadow();
    Style m_style;
    QVShadowCaster *m_shadow = nullptr;
    double m_shadowScale = 1.0;
    QString m_symbol;
    double m_symbolSize = 10;
    bool m_boldSymbol = false;
    QVTransition m_scale{1.0};
};

// A 32 × 32 glass circle with a symbol, used for the small header buttons.
// Pressed, it shrinks to 0.92 with a spring. It has no hover look.
class GlassIconButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GlassIconButton(const QString &symbol, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    QSize sizeHint() const override { return QSize(32, 32); }

    static void paint(QPainter &painter, const QRectF &circle, const QString &symbol, double scale,
                      QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the circle answers clicks.
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_symbol;
    QVTransition m_scale{1.0};
};
