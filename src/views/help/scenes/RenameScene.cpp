#include "views/help/scenes/RenameScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString labelText = QStringLiteral("NOM PERSONNALISÉ");
const QString nameText = QStringLiteral("TV du salon");
// Names are kept on this computer, whatever its system.
const QString noteText = QStringLiteral("Enregistré sur cet ordinateur");

TextStyle labelStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle nameStyle(double size)
{
    return {size, QVFonts::Weight::semibold, QVFonts::Design::rounded};
}
TextStyle noteStyle(double size)
{
    return {size, QVFonts::Weight::regular, QVFonts::Design::rounded};
}

} // namespace

RenameScene::Geometry RenameScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    Geometry g;
    g.labelSize = std::max(0.062 * h, 4.8);
    g.nameSize = std::max(0.105 * h, 6.8);
    g.noteSize = std::max(0.058 * h, 4.6);
    g.fieldRadius = std::max(0.05 * h, 4.0);

    const double left = 0.11 * w;
    const double width = std::max(0.0, w - 2 * left);
    const double spacing = 0.035 * h;
    const QSizeF label = textSize(labelText, labelStyle(g.labelSize));
    const QSizeF name = textSize(nameText, nameStyle(g.nameSize));
    const QSizeF note = textSize(noteText, noteStyle(g.noteSize));
    const double caretHeight = 0.14 * h;
    const double fieldHeight = std::max(name.height(), caretHeight) + 2 * 0.035 * h;
    const double formHeight = label.height() + spacing + fieldHeight + spacing + note.height();
    double y = (h - formHeight) / 2;

    g.labelBox = QRectF(left, y, std::min(label.width(), width), label.height());
    y += label.height() + spacing;
    g.field = QRectF(left, y, width, fieldHeight);
    const double inner = left + 0.055 * w;
    const double midY = g.field.center().y();
    // A narrow field cuts the name, leaving room for the caret.
    const double nameRoom = std::max(0.0, g.field.right() - 0.055 * w - 3 - inner);
    g.nameBox = QRectF(inner, midY - name.height() / 2, std::min(name.width(), nameRoom), name.height());
    g.caret = QRectF(g.nameBox.right() + 2, midY - caretHeight / 2, 1, caretHeight);
    y += fieldHeight + spacing;
    g.noteBox = QRectF(left, y, std::min(note.width(), width), note.height());

    g.pencilSize = std::max(0.2 * h, 10.0);
    const QSizeF pencil = symbolBox(g.pencilSize);
    g.pencilBox = QRectF(w - pencil.width() - 0.09 * w, h - pencil.height() - 0.09 * h, pencil.width(),
                         pencil.height());
    // The glyph fills about five sixths of its box; the backing sits under it, a little inside.
    const double glyph = g.pencilSize * 5.0 / 6.0;
    g.pencilBacking = centredRect(g.pencilBox.center(), QSizeF(glyph, glyph)).adjusted(1, 1, -1, -1);
    return g;
}

void RenameScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QColor tint = FAQArtwork::tint(FAQArtwork::Kind::rename).resolve(scheme);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    drawText(painter, g.labelBox.adjusted(0, 0, 1, 0), labelText, labelStyle(g.labelSize), tertiary,
             Qt::AlignLeft | Qt::AlignVCenter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVTheme::controlFill.resolve(scheme));
    painter.drawPath(QVPaint::roundedRect(g.field, g.fieldRadius));
    drawText(painter, g.nameBox.adjusted(0, 0, 1, 0), nameText, nameStyle(g.nameSize),
             QVTheme::textPrimary.resolve(scheme), Qt::AlignLeft | Qt::AlignVCenter);
    painter.fillRect(g.caret, tint);
    QColor border = tint;
    border.setAlphaF(tint.alphaF() * 0.35f);
    roundedBorder(painter, g.field, g.fieldRadius, 0.8, border);
    drawText(painter, g.noteBox.adjusted(0, 0, 1, 0), noteText, noteStyle(g.noteSize), tertiary,
             Qt::AlignLeft | Qt::AlignVCenter);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QVTheme::backgroundTop.resolve(scheme));
    painter.drawEllipse(g.pencilBacking);
    drawSymbol(painter, g.pencilBox.center(), QStringLiteral("pencil.circle.fill"), g.pencilSize, tint);
    painter.restore();
}
