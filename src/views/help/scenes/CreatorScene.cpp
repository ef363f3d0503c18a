#include "views/help/scenes/CreatorScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString monogram = QStringLiteral("OP");
const QString nameText = QStringLiteral("Orvandel Pradeck");
const QString roleText = QStringLiteral("créateur de l'application");

TextStyle monogramStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle nameStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle roleStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

// A line centred in the card's width, cut short when it does not fit.
QRectF centredLine(const QSizeF &text, double cardWidth, double top)
{
    const double width = std::min(text.width(), cardWidth);
    return QRectF((cardWidth - width) / 2, top, width, text.height());
}

} // namespace

CreatorScene::Geometry CreatorScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    const double m = std::min(w, h);
    Geometry g;
    g.monogramSize = 0.17 * m;
    g.nameSize = std::max(0.092 * h, 6.2);
    g.roleSize = std::max(0.06 * h, 4.6);
    const double disc = 0.44 * m;
    const QSizeF name = textSize(nameText, nameStyle(g.nameSize));
    const QSizeF role = textSize(roleText, roleStyle(g.roleSize));
    const double spacing = 0.035 * h;
    const double top = (h - (disc + spacing + name.height() + role.height())) / 2;
    g.disc = QRectF((w - disc) / 2, top, disc, disc);
    g.nameBox = centredLine(name, w, g.disc.bottom() + spacing);
    g.roleBox = centredLine(role, w, g.nameBox.bottom());
    return g;
}

void CreatorScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    discShadow(painter, g.disc, QVTheme::violet.withOpacity(0.28).resolve(scheme), 6, QPointF(0, 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVPaint::linear(g.disc.topLeft(), g.disc.bottomRight(),
                                     {QVTheme::cyan.withOpacity(0.92).resolve(scheme),
                                      QVTheme::violet.withOpacity(0.92).resolve(scheme)}));
    painter.drawEllipse(g.disc);
    if (g.monogramSize > 0.5)
        drawText(painter, g.disc.adjusted(-g.disc.width(), 0, g.disc.width(), 0), monogram,
                 monogramStyle(g.monogramSize), QColor(255, 255, 255, int(0.96 * 255 + 0.5)));

    drawText(painter, g.nameBox.adjusted(-1, 0, 1, 0), nameText, nameStyle(g.nameSize),
             QVTheme::textPrimary.resolve(scheme));
    drawText(painter, g.roleBox.adjusted(-1, 0, 1, 0), roleText, roleStyle(g.roleSize),
             QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}
