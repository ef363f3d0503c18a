#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>
#include <span>

class QPainter;

// The one table that turns every symbol name the interface uses ("wifi",
// "tv.fill", "printer.fill", …) into a glyph of the Material Design Icons font.
namespace QVSymbols {

struct Mapping {
    const char *symbol;   // the name views ask for
    char32_t glyph;       // code point in the icon font
    const char *iconName; // the icon font's own name, for reference
};

std::span<const Mapping> mappings();

// The glyph mapped to exactly this name, if any.
std::optional<char32_t> exactGlyph(const QString &name);
// The glyph for a name, falling back to the base symbol ("x.fill" → "x") and
// finally to a question-mark circle, so a view never draws nothing.
char32_t glyph(const QString &name);
QString text(const QString &name);

// Draws the symbol at `size` points in `colour`, aligned in `rect`.
void draw(QPainter &painter, const QRectF &rect, const QString &name, double size, const QColor &colour,
          Qt::Alignment alignment = Qt::AlignCenter);
// The symbol as a system symbol of `size` points shows: its visible shape `size` points across its
// longer side (the icon font's glyphs fill about two thirds of their em box, so `draw` at the same
// size looks a third smaller), centred in `rect`; `bold` thickens its strokes as that weight does.
void drawFitted(QPainter &painter, const QRectF &rect, const QString &name, double size, const QColor &colour,
                bool bold);
// The box a symbol of `size` points needs.
QSizeF sizeFor(double size);

} // namespace QVSymbols
