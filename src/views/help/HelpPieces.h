#pragma once

#include "design/CapsuleButton.h"
#include "design/QVColor.h"
#include "design/QVFonts.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"

#include <QWidget>

class QPainter;
class QVLabel;

// Small drawn pieces shared by the help and About windows.
namespace helppieces {

// A label in the rounded face (or the standard one) at `size` points, coloured by the theme.
// Plain text always; `wrap` lets it take as many lines as it needs.
QVLabel *label(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour,
               bool wrap = false, QVFonts::Design design = QVFonts::Design::rounded);

// The help and About windows' capsule: small (a 7 pt symbol, 8 pt title, 7 × 4 of margin, a 0.7
// border), as large as its label, and out of the Tab chain like the rest of these windows' links.
CapsuleButton::Style capsule();

} // namespace helppieces

// A thin rule in the hairline colour, 0.6 pt thick, across its widget.
class HelpHairline : public QWidget {
    Q_OBJECT
public:
    explicit HelpHairline(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
};

// The creator's monogram: "OP" on a circle shaded from cyan to violet.
class HelpMonogram : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double diameter = 30;
        double fontSize = 10;
        double opacity = 0.9; // of the two gradient colours
        bool shadow = false;  // violet glow below the circle
    };
    explicit HelpMonogram(const Style &style, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRectF &circle, const Style &style, QVColorScheme scheme);
    static QMarginsF shadowMargins(const Style &style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};

// A centred plain text that breaks anywhere, even inside a long word, and grows in height to
// show all of it: for texts that echo what the reader typed.
class HelpWrapAnywhereLabel : public QWidget {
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
