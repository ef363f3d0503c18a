#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVFonts.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QPainter;
class QVLabel;

// Small pieces the two popovers of the top bar share: texts, symbols, dividers, capsule buttons.
namespace popover {

// A one-colour label in the interface font; always plain text.
QVLabel *text(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour,
              QWidget *parent, QVFonts::Design design = QVFonts::Design::rounded);

} // namespace popover

// One symbol of the icon font in a theme colour.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString &symbol, double size, const QVColor &colour, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QVColor colour() const { return m_colour; }
    void setSymbol(const QString &symbol, const QVColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_size;
    QVColor m_colour;
};

// A symbol centred on a filled circle (the popovers' header badges).
class SymbolBadge : public QWidget
{
    Q_OBJECT
public:
    SymbolBadge(double diameter, const QVColor &fill, const QString &symbol, double symbolSize, const QVColor &colour,
                QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QVColor colour() const { return m_colour; }
    void setSymbol(const QString &symbol, const QVColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVColor m_fill;
    QString m_symbol;
    double m_symbolSize;
    QVColor m_colour;
};

// One line of text shortened in the middle when it does not fit (addresses, network names).
class MiddleElidedLabel : public QWidget
{
    Q_OBJECT
public:
    MiddleElidedLabel(const QFont &font, const QVColor &colour, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // What is drawn at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QVColor m_colour;
};

// The indeterminate activity indicator: twelve ticks whose brightness turns once a second.
// It asks the shared clock for frames only while shown, so a frozen clock freezes it.
class ActivitySpinner : public QWidget
{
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

// A plain button whose label is an optional symbol and a text, optionally on a capsule with
// an inside border. Every capsule of the popovers (links, chips, presets, actions) is one.
class CapsuleButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Style {
        QString symbol;
        double symbolSize = 9;
        double textSize = 10;
        QVFonts::Weight textWeight = QVFonts::Weight::semibold;
        QVColor foreground;
        double paddingH = 10;
        double paddingV = 6;
        double spacing = 5;
        std::optional<QVColor> fill;
        std::optional<QVColor> stroke;
        double strokeWidth = 0.8;
    };

    CapsuleButton(const QString &text, const Style &style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    void setStyle(const Style &style);

    QSize sizeHint() const override;
    static QSizeF labelSize(const QString &text, const Style &style);
    static void paint(QPainter &painter, const QRectF &rect, const QString &text, const Style &style,
                      QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    Style m_style;
};

namespace popover {

// The capsule button background: control fill bordered by the control stroke.
CapsuleButton::Style capsuleAction(const QString &symbol, double symbolSize, double textSize, double paddingH,
                                   double paddingV, double strokeWidth);
// A text-only plain button.
CapsuleButton::Style plainText(double textSize, QVFonts::Weight weight, const QVColor &colour);

} // namespace popover
