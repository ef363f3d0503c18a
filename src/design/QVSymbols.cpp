#include "design/QVSymbols.h"

#include "design/QVFonts.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Symbol name → Material Design Icons glyph (fonts-materialdesignicons-webfont).
constexpr QVSymbols::Mapping table[] = {
    {"antenna.radiowaves.left.and.right", 0xF43B, "radio-tower"},
    {"appletv.fill", 0xF118, "cast"},
    {"arrow.clockwise", 0xF450, "refresh"},
    {"arrow.down.circle", 0xF048, "arrow-down-bold-circle-outline"},
    {"arrow.down.circle.fill", 0xF047, "arrow-down-bold-circle"},
    {"arrow.left.and.right", 0xF4E1, "swap-horizontal"},
    {"arrow.right", 0xF054, "arrow-right"},
    {"arrow.right.circle.fill", 0xF056, "arrow-right-bold-circle"},
    {"arrow.triangle.2.circlepath", 0xF4E6, "sync"},
    {"arrow.up.arrow.down", 0xF4E2, "swap-vertical"},
    {"bolt.fill", 0xF241, "flash"},
    {"book", 0xF0BE, "book-open-variant"},
    {"calendar", 0xF0ED, "calendar"},
    {"chart.bar.fill", 0xF128, "chart-bar"},
    {"checkmark", 0xF12C, "check"},
    {"checkmark.circle", 0xF5E1, "check-circle-outline"},
    {"checkmark.circle.fill", 0xF5E0, "check-circle"},
    {"chevron.down", 0xF140, "chevron-down"},
    {"chevron.right", 0xF142, "chevron-right"},
    {"circle.lefthalf.fill", 0xF197, "contrast-circle"},
    {"clock.fill", 0xF150, "clock"},
    {"display", 0xF379, "monitor"},
    {"doc.on.doc", 0xF18F, "content-copy"},
    {"dot.radiowaves.left.and.right", 0xF002, "access-point"},
    {"eurosign.circle", 0xF1AD, "currency-eur"},
    {"exclamationmark.circle", 0xF5D6, "alert-circle-outline"},
    {"exclamationmark.circle.fill", 0xF028, "alert-circle"},
    {"exclamationmark.triangle", 0xF02A, "alert-outline"},
    {"exclamationmark.triangle.fill", 0xF026, "alert"},
    {"externaldrive.fill", 0xF2CA, "harddisk"},
    {"flame.fill", 0xF238, "fire"},
    {"gamecontroller.fill", 0xF297, "gamepad-variant"},
    {"gearshape", 0xF493, "settings"},
    {"hifispeaker.fill", 0xF4C3, "speaker"},
    {"house.fill", 0xF2DC, "home"},
    {"info.circle", 0xF2FD, "information-outline"},
    {"iphone", 0xF11C, "cellphone"},
    {"laptopcomputer", 0xF322, "laptop"},
    {"leaf.fill", 0xF32A, "leaf"},
    {"lightbulb.fill", 0xF335, "lightbulb"},
    {"link", 0xF339, "link-variant"},
    {"list.bullet", 0xF279, "format-list-bulleted"},
    {"location.slash.fill", 0xF351, "map-marker-off"},
    {"lock.fill", 0xF33E, "lock"},
    {"lock.shield", 0xF483, "security"},
    {"lock.shield.fill", 0xF483, "security"},
    {"magnifyingglass", 0xF349, "magnify"},
    {"memorychip", 0xF35B, "memory"},
    {"moon.fill", 0xF0DC, "brightness-3"},
    {"moon.stars.fill", 0xF594, "weather-night"},
    {"network", 0xF317, "lan"},
    {"number", 0xF423, "pound"},
    {"pencil", 0xF3EB, "pencil"},
    {"pencil.circle.fill", 0xF3EC, "pencil-box"},
    {"play.circle", 0xF40D, "play-circle-outline"},
    {"printer.fill", 0xF42A, "printer"},
    {"questionmark.circle", 0xF625, "help-circle-outline"},
    {"questionmark.circle.fill", 0xF2D7, "help-circle"},
    {"rectangle.on.rectangle", 0xF137, "checkbox-multiple-blank-outline"},
    {"safari", 0xF18C, "compass-outline"},
    {"shield.lefthalf.fill", 0xF498, "shield"},
    {"slider.horizontal.3", 0xF62E, "tune"},
    {"sparkles", 0xF068, "auto-fix"},
    {"square.grid.2x2", 0xF570, "view-grid"},
    {"stop.fill", 0xF4DB, "stop"},
    {"sun.max.fill", 0xF5A8, "white-balance-sunny"},
    {"text.magnifyingglass", 0xF21E, "file-find"},
    {"tv.fill", 0xF502, "television"},
    {"video.fill", 0xF567, "video"},
    {"wave.3.right", 0xF60A, "signal-variant"},
    {"wifi", 0xF5A9, "wifi"},
    {"wifi.exclamationmark", 0xF5A9, "wifi"},
    {"wifi.slash", 0xF5AA, "wifi-off"},
    {"xmark", 0xF156, "close"},
    {"xmark.circle", 0xF15A, "close-circle-outline"},
    {"xmark.circle.fill", 0xF159, "close-circle"},
};

constexpr char32_t fallbackGlyph = 0xF625; // help-circle-outline

const QHash<QString, const QVSymbols::Mapping *> &index()
{
    static const QHash<QString, const QVSymbols::Mapping *> byName = [] {
        QHash<QString, const QVSymbols::Mapping *> h;
        for (const auto &m : table)
            h.insert(QString::fromLatin1(m.symbol), &m);
        return h;
    }();
    return byName;
}

} // namespace

std::span<const QVSymbols::Mapping> QVSymbols::mappings()
{
    return table;
}

std::optional<char32_t> QVSymbols::exactGlyph(const QString &name)
{
    if (const auto *m = index().value(name))
        return m->glyph;
    return std::nullopt;
}

char32_t QVSymbols::glyph(const QString &name)
{
    // Unknown variants fall back to their base symbol: "x.y.fill" → "x.y" → "x".
    QString candidate = name;
    while (!candidate.isEmpty()) {
        if (auto g = exactGlyph(candidate))
            return *g;
        const qsizetype dot = candidate.lastIndexOf(u'.');
        if (dot < 0)
            break;
        candidate.truncate(dot);
    }
    return fallbackGlyph;
}

QString QVSymbols::text(const QString &name)
{
    const char32_t g = glyph(name);
    return QString::fromUcs4(&g, 1);
}

void QVSymbols::draw(QPainter &painter, const QRectF &rect, const QString &name, double size,
                     const QColor &colour, Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(QVFonts::symbolFont(size));
    painter.setPen(colour);
    painter.drawText(rect, int(alignment), text(name));
    painter.restore();
}

void QVSymbols::drawFitted(QPainter &painter, const QRectF &rect, const QString &name, double size,
                           const QColor &colour, bool bold)
{
    // The glyph's outline at a large size, scaled so its visible shape is `size` across.
    constexpr double reference = 100;
    QPainterPath outline;
    outline.addText(QPointF(0, 0), QVFonts::symbolFont(reference), text(name));
    const QRectF ink = outline.boundingRect();
    const double longer = std::max(ink.width(), ink.height());
    if (!(longer > 0) || !(size > 0))
        return;
    const double scale = size / longer;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.translate(-ink.center());
    painter.setBrush(colour);
    // Bold: every stroke grows by 0.045 of the size (0.4 of a point at 9 points), a third of the
    // font's own stroke there.
    painter.setPen(bold ? QPen(colour, 0.045 * size / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                        : QPen(Qt::NoPen));
    painter.drawPath(outline);
    painter.restore();
}

QSizeF QVSymbols::sizeFor(double size)
{
    // The icon font draws every glyph in a square em box.
    return QSizeF(size * 1.2, size * 1.2);
}
