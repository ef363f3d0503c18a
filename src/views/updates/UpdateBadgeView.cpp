#include "views/updates/UpdateBadgeView.h"

#include "design/QVAccessible.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"

#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "model/SafeText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using ombrevalte::updates::UpdateOffer;

namespace {

constexpr double inset = 10;
constexpr double spacing = 6;
constexpr double symbolSize = 9;
// Keeps a hostile version text from pushing the rest of the top bar away.
constexpr double maximumTextWidth = 180;

QFont textFont()
{
    return QVFonts::font(9.5, QVFonts::Weight::semibold, QVFonts::Design::rounded);
}

double textWidth(const QString &text)
{
    return std::min(QFontMetricsF(textFont()).horizontalAdvance(text), maximumTextWidth);
}

} // namespace

UpdateBadgeView::UpdateBadgeView(UpdateOffer offer, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), m_offer(std::move(offer)), m_action(std::move(action))
{
    setObjectName(QStringLiteral("updateBadge"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    QVAccessible::install();
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    setAccessibleName(label(m_offer));
    QVPlainText::setToolTip(this, toolTipText(m_offer));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

QVColor UpdateBadgeView::tint(bool mandatory)
{
    return mandatory ? QVTheme::amber : QVTheme::cyan;
}

QString UpdateBadgeView::symbol(bool mandatory)
{
    return mandatory ? QStringLiteral("exclamationmark.triangle.fill")
                     : QStringLiteral("arrow.triangle.2.circlepath");
}

QString UpdateBadgeView::label(const UpdateOffer &offer)
{
    return QStringLiteral("Mise à jour ") + text::isolatedName(text::Outside(offer.latestVersionText)).text();
}

QString UpdateBadgeView::toolTipText(const UpdateOffer &offer)
{
    const QString version = text::isolatedName(text::Outside(offer.latestVersionText)).text();
    return offer.isMandatory ? QStringLiteral("Mise à jour requise vers la version ") + version
                             : QStringLiteral("Une version ") + version + QStringLiteral(" est disponible");
}

QSizeF UpdateBadgeView::capsuleSize(const UpdateOffer &offer)
{
    const double width =
        inset + QVSymbols::sizeFor(symbolSize).width() + spacing + textWidth(label(offer)) + inset;
    return QSizeF(std::ceil(width), height);
}

QSize UpdateBadgeView::sizeHint() const
{
    return capsuleSize(m_offer).toSize();
}

void UpdateBadgeView::paint(QPainter &painter, const QRectF &capsule, const UpdateOffer &offer, bool pressed,
                            QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = QVPaint::capsule(capsule);
    QVPaint::glassMaterial(painter, shape, false, scheme);
    if (pressed)
        painter.fillPath(shape, QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(painter, capsule, -1, 0.9,
                          tint(offer.isMandatory).withOpacity(0.42).resolve(scheme));

    const QSizeF symbolBox = QVSymbols::sizeFor(symbolSize);
    const QRectF symbolRect(capsule.left() + inset, capsule.center().y() - symbolBox.height() / 2,
                            symbolBox.width(), symbolBox.height());
    QVSymbols::draw(painter, symbolRect, symbol(offer.isMandatory), symbolSize,
                    tint(offer.isMandatory).resolve(scheme));
    const QString text = label(offer);
    const QRectF textRect(symbolRect.right() + spacing, capsule.top(), textWidth(text), capsule.height());
    painter.setFont(textFont());
    painter.setPen(QVTheme::textSecondary.resolve(scheme));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(textFont()).elidedText(text, Qt::ElideMiddle, textRect.width() + 0.5));
    painter.restore();
}

void UpdateBadgeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_offer, isDown(), QVAppearance::schemeOf(this));
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
}

bool UpdateBadgeView::hitButton(const QPoint &pos) const
{
    return QVPaint::capsule(QRectF(rect())).contains(QPointF(pos));
}
