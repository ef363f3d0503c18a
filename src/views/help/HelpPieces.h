#pragma once

#include "design/QVColor.h"
#include "design/QVFonts.h"
#include "design/QVTheme.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QPainter;
class QVLabel;

// Small drawn pieces shared by the help and About windows.
namespace helppieces {

// A label in the rounded face (or the standard one) at `size` points, coloured by the theme.
// Plain text always; `wrap` lets it take as many lines as it needs.
QVLabel *label(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour, bool wrap = false,
               QVFonts::Design design = QVFonts::Design::rounded);

} // namespace helppieces

// One symbol of the icon font in a theme colour, optionally in a box of fixed width.
class HelpSymbol : public QWidget
{
    Q_OBJECT
public:
    HelpSymbol(const QString &symbol, double size, const QVColor &colour, QWidget *parent = nullptr);

    void setColour(const QVColor &colour);
    QVColor colour() const { return m_colour; }
    void setFixedBoxWidth(double width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_size;
    QVColor m_colour;
    std::optional<double> m_boxWidth;
};

// A thin rule in the hairline colour, 0.6 pt thick, across its widget.
class HelpHairline : public QWidget
{
    Q_OBJECT
public:
    explicit HelpHairline(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
};

// The creator's monogram: "OP" on a circle shaded from cyan to violet.
class HelpMonogram : public QWidget
{
    Q_OBJECT
public:
    struct Style {
        double diameter = 30;
        double fontSize = 10;
        double opacity = 0.9;   // of the two gradient colours
        bool shadow = false;    // violet glow below the circle
    };
    explicit HelpMonogram(const Style &style, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRectF &circle, const Style &style, QVColorScheme scheme);
    static QMarginsF shadowMargins(const Style &style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};

// A capsule button: optional symbol, then a title, on a filled capsule with an inside border.
// Only the capsule answers clicks.
class HelpCapsuleButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Style {
        QString symbol;            // optional
        double symbolSize = 7;
        double titleSize = 8;
        QVFonts::Weight titleWeight = QVFonts::Weight::semibold;
        double spacing = 3;
        QMarginsF padding{7, 4, 7, 4};
        QVColor foreground;
        QVColor fill = QVTheme::clear;
        QVColor stroke = QVTheme::clear;
        double strokeWidth = 0.7;
    };
    HelpCapsuleButton(const QString &title, const Style &style, QWidget *parent = nullptr);
    const Style &capsuleStyle() const { return m_style; }

    QSize sizeHint() const override;
    static QSizeF capsuleSize(const QString &title, const Style &style);
    static void paint(QPainter &painter, const QRectF &capsule, const QString &title, const Style &style,
                      QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    Style m_style;
};

// A centred plain text that breaks anywhere, even inside a long word, and grows in height to
// show all of it: for texts that echo what the reader typed.
class HelpWrapAnywhereLabel : public QWidget
{
    Q_OBJECT
public:
    HelpWrapAnywhereLabel(const QFont &font, const QVColor &colour, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QVColor m_colour;
};
