#pragma once

#include "design/QVColor.h"
#include "design/QVFonts.h"
#include "design/QVTheme.h"

#include <QWidget>

#include <optional>

class QPainter;

// The heading of a section: an optional symbol, then its title, on one row centred vertically. Every
// window's sections start with one; they differ only by the options below. By default it is the
// small upper-cased heading in the tertiary ink.
class SectionLabel : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double textSize = 9.5;
        QVFonts::Weight weight = QVFonts::Weight::bold;
        QVColor ink = QVTheme::textTertiary;
        // The symbol's colour; without it the symbol takes the ink.
        std::optional<QVColor> accent;
        // Upper-cased without regard to the locale, accents kept.
        bool upperCased = true;
        double spacing = 6;
        // Whether a title too long for the width goes on to further lines (for titles that carry a
        // text from outside); otherwise it stays on one line.
        bool wraps = false;
    };
    static constexpr double symbolSize = 9;

    // A topic's heading: upper-cased, 9 bold in the tertiary ink, after a symbol in the topic's accent.
    static Style topic(const QVColor &accent);
    // A group's title as written, 10.5 semibold in the secondary ink, 5 after a symbol in `accent`.
    static Style title(const QVColor &accent);

    SectionLabel(const QString &text, const QString &symbol = QString(), QWidget *parent = nullptr);
    SectionLabel(const QString &text, const QString &symbol, const Style &style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The text as shown.
    QString shownText() const { return shown(m_text, m_style); }
    const Style &style() const { return m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_style.wraps; }
    int heightForWidth(int width) const override;

    static QString shown(const QString &text, const Style &style);
    static QFont font(const Style &style);
    static void paint(QPainter &painter, const QRectF &rect, const QString &text, const QString &symbol,
                      const Style &style, QVColorScheme scheme);
    static void paint(QPainter &painter, const QRectF &rect, const QString &text, const QString &symbol,
                      QVColorScheme scheme)
    {
        paint(painter, rect, text, symbol, Style(), scheme);
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the title starts after the symbol, from the leading edge.
    double textOffset() const;
    QString m_text;
    QString m_symbol;
    Style m_style;
};
