#pragma once

#include "design/QVColor.h"
#include "design/QVFonts.h"
#include "model/SafeText.h"

#include <QFont>
#include <QWidget>

#include <optional>

// The kit's one label: a line of text in a theme colour that fits the width it is given. How it fits
// is its style's: with `minimumScale` below 1 it first shrinks its font down to that share of its
// size; then, unless `elide` is Qt::ElideNone, it cuts the text with "…" at the end or in the middle
// (addresses and names whose both ends tell them apart). It always keeps the whole text (`text`),
// draws it as plain text and never wraps. Rows whose texts should share a baseline give every label
// the same `reservedDescent` and align them to the bottom. Given a capsule, it is a badge: the text
// centred on a filled capsule with room on each side.
class FittingLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    struct Capsule {
        QVColor fill;
        double paddingH = 6;
        double paddingV = 2;
    };

    struct Style {
        QFont font;
        QVColor colour;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Qt::TextElideMode elide = Qt::ElideRight; // Qt::ElideNone: never cut, always as wide as the text
        double minimumScale = 1.0;
        // A name from outside or typed by the user: measured and cut as it is shown on one line,
        // then isolated (`QVPlainText::fittedName`). Set by `setText(const text::Outside &)`.
        bool outsideName = false;
    };

    FittingLabel(const QString &text, const Style &style, QWidget *parent = nullptr);
    // A label in `font` that cuts its text with `elide` and never shrinks.
    FittingLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr,
                 Qt::TextElideMode elide = Qt::ElideRight);
    // A label in the given face, named for tests and lookups.
    static FittingLabel *make(const char *objectName, double size, QVFonts::Weight weight,
                              QVFonts::Design design, const QVColor &colour, QWidget *parent,
                              Qt::TextElideMode elide = Qt::ElideNone, const QString &text = QString());
    // A symbol of the icon font, never cut.
    static FittingLabel *symbol(const QString &name, double size, const QVColor &colour, QWidget *parent);

    QString text() const { return m_text; }
    // The application's own text.
    void setText(const QString &text);
    // A name from outside or typed by the user (see `Style::outsideName`), given to screen readers as
    // it is drawn.
    void setText(const text::Outside &name);
    const Style &style() const { return m_style; }
    void setColour(const QVColor &colour);
    void setStyleAlignment(Qt::Alignment alignment);
    void setCapsule(const Capsule &capsule);
    // Space kept under the baseline; the font's own descent when smaller.
    void setReservedDescent(double descent);

    // What fits in `width`: the font after shrinking and the text after cutting.
    struct Fit {
        QFont font;
        QString text;
    };
    static Fit fit(const QString &text, const Style &style, double width);
    // The text as drawn at the current width.
    QString shownText() const;

    static void paint(QPainter &painter, const QRectF &rect, const QString &text, const Style &style,
                      double baseline, QVColorScheme scheme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double descent() const;
    QSizeF padding() const;
    void exposeText();

    QString m_text;
    Style m_style;
    double m_reservedDescent = 0;
    std::optional<Capsule> m_capsule;
};
