#include "views/devices/DeviceCardView.h"

#include "design/QVAccessible.h"
#include "design/QVFocusRing.h"
#include "design/QVScrollHover.h"

#include "design/PowerPalette.h"
#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVUnderlay.h"

#include <QGraphicsEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double hoverScale = 1.008;

// Paints the card's shadow outside the widget, into the parent; the card itself paints as usual.
class CardShadowEffect : public QGraphicsEffect {
public:
    explicit CardShadowEffect(DeviceCardView *card) : QGraphicsEffect(card), m_card(card) {}

    QRectF boundingRectFor(const QRectF &rect) const override
    {
        return rect.marginsAdded(DeviceCardView::shadowMargins());
    }

protected:
    void draw(QPainter *painter) override
    {
        const QRectF cell = QRectF(sourceBoundingRect(Qt::DeviceCoordinates));
        const QRectF card = DeviceCardView::cardRect(cell, m_card->isHovered() ? 1.0 : 0.0);
        painter->save();
        painter->setWorldTransform(QTransform());
        DeviceCardView::paintShadow(*painter, card,
                                    DeviceCardView::contentFor(m_card->device(), m_card->monthlyCost()),
                                    m_card->selectionAmount(), QVAppearance::schemeOf(m_card));
        painter->restore();
        drawSource(painter);
    }

private:
    DeviceCardView *m_card;
};

} // namespace

QRectF DeviceCardView::cardRect(const QRectF &cell, double hover)
{
    const double scale = (1.0 + (hoverScale - 1.0) * std::clamp(hover, 0.0, 1.0)) / hoverScale;
    const QSizeF size = cell.size() * scale;
    return QRectF(cell.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QMarginsF DeviceCardView::shadowMargins()
{
    const QMarginsF plain = QVPaint::shadowMargins(12, QPointF(0, 6));
    const QMarginsF selected = QVPaint::shadowMargins(18, QPointF(0, 8));
    return QMarginsF(std::max(plain.left(), selected.left()), std::max(plain.top(), selected.top()),
                     std::max(plain.right(), selected.right()), std::max(plain.bottom(), selected.bottom()));
}

DeviceCardView::DeviceCardView(const Device &device, double monthlyCost, bool isSelected, QWidget *parent)
    : QWidget(parent), m_device(device), m_monthlyCost(monthlyCost), m_selected(isSelected),
      m_content(contentFor(device, monthlyCost)), m_selection(isSelected ? 1.0 : 0.0), m_pulse(this)
{
    m_hoverWatch = new QVHoverWatch(this, [this] { setHovered(false); });
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(204);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An item of the grid's list to screen readers: pressing it opens the device's panel, as a click does.
    QVAccessible::describe(this, QAccessible::ListItem, m_content.accessibleName);
    QVAccessible::setPressAction(this, [this] { emit selectRequested(m_device.id()); });
    QVAccessible::setSelected(this, isSelected);
    QVFocusRing::follow(this);
    setGraphicsEffect(new CardShadowEffect(this));
    // Opaque over a kept picture of what lies beneath it once it has been painted whole: a pulse frame
    // then repaints the card's glyph square alone, none of the translucent widgets beneath.
    m_underlay = new QVUnderlay(this);
}

void DeviceCardView::setDevice(const Device &device, double monthlyCost)
{
    if (device == m_device && monthlyCost == m_monthlyCost)
        return;
    m_device = device;
    m_monthlyCost = monthlyCost;
    m_content = contentFor(device, monthlyCost);
    m_resting.key.reset();
    m_resting.shadowKey.reset();
    m_resting.shadow = QPixmap();
    setAccessibleName(m_content.accessibleName);
    update();
    updateShadow();
}

void DeviceCardView::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    QVAccessible::setSelected(this, selected);
    m_selection.setTarget(selected ? 1.0 : 0.0, QVAnimation::spring(0.35, 0.84));
    update();
    updateShadow();
}

double DeviceCardView::selectionAmount() const
{
    return m_selection.value();
}

void DeviceCardView::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (hovered)
        m_hoverWatch->start();
    else
        m_hoverWatch->stop();
    m_hover.setTarget(hovered ? 1.0 : 0.0, QVTransition::Curve::easeOut, 0.16);
    update();
    updateShadow();
}

double DeviceCardView::hoverAmount() const
{
    return m_hover.value();
}

void DeviceCardView::setShadowPaintedByParent(bool byParent)
{
    if (byParent == m_shadowByParent)
        return;
    m_shadowByParent = byParent;
    setGraphicsEffect(byParent ? nullptr : new CardShadowEffect(this));
    update();
}

void DeviceCardView::setPresence(double presence)
{
    presence = std::isfinite(presence) ? std::clamp(presence, 0.0, 1.0) : 1.0;
    if (presence == m_presence)
        return;
    m_presence = presence;
    update();
    updateShadow();
}

QRectF DeviceCardView::presentedRect(const QRectF &card, double presence)
{
    const double scale = 0.97 + 0.03 * std::clamp(presence, 0.0, 1.0);
    const QSizeF size = card.size() * scale;
    return QRectF(card.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void DeviceCardView::updateShadow()
{
    if (!m_shadowByParent || !parentWidget())
        return;
    const QRect area = geometry().marginsAdded(shadowMargins().toMargins() + QMargins(1, 1, 1, 1));
    // The shadow reaches beneath this card and its neighbours, whose kept pictures of it see this
    // repaint around them.
    parentWidget()->update(area);
}

QRectF DeviceCardView::currentCard() const
{
    return cardRect(QRectF(rect()), m_hover.value());
}

DeviceCardView::State DeviceCardView::stateForPaint()
{
    State state;
    state.hover = m_hover.value();
    state.selected = m_selection.value();
    state.pulse = PowerPulseView::pulse(m_pulse.secondsForPaint(), m_content.watts);
    state.strength = PowerPulseView::strength(QVClock::instance().reduceMotion());
    return state;
}

bool DeviceCardView::isResting() const
{
    return m_presence >= 1.0 && !m_hover.isRunning() && !m_selection.isRunning();
}

DeviceCardView::RestingPictures::Key DeviceCardView::restingKey(QVColorScheme scheme) const
{
    return {size(), m_selection.value(), m_hover.value(), devicePixelRatioF(), scheme};
}

void DeviceCardView::paintResting(QPainter &painter, const RestingPictures &pictures, const State &state,
                                  QVColorScheme scheme)
{
    painter.drawPixmap(0, 0, pictures.under);
    PowerPulseView::paintFrame(painter, pictures.layout.glyphCentre, m_content.category, m_content.watts,
                               glyphSize, state.pulse, state.strength, scheme, &m_pulseFrames);
    painter.drawPixmap(pictures.overArea.topLeft(), pictures.over);
}

void DeviceCardView::scheduleNextPulse(const QRect &glyphArea, double strength)
{
    m_pulse.scheduleNextFrame(glyphArea, [watts = m_content.watts, strength](double at) {
        return PowerPulseView::frameFor(PowerPulseView::pulse(at, watts), glyphSize, strength);
    });
}

void DeviceCardView::paintEvent(QPaintEvent *)
{
    // The selection's spring runs for four responses but comes within an 8-bit step of its end in about
    // one; it ends there. Its frames would change nothing on screen, yet repaint the card, its shadow and
    // whatever lies over it (the detail panel's scrim) for another second, keeping the program from
    // answering anything else.
    if (m_selection.isRunning() && std::abs(m_selection.value() - m_selection.target()) < 1.0 / 255.0)
        m_selection.reset(m_selection.target());
    QPainter painter(this);
    m_underlay->paintBeneath(painter);
    // Whether this paint draws the card in motion, judged once and before the values it draws are read:
    // read again after a slow paint, the clock may already be past the motion's end, and no frame would
    // then follow to draw the card at rest (from its kept pictures, whose text differs slightly from
    // text drawn in motion).
    const bool moving = m_hover.isRunning() || m_selection.isRunning();
    const State state = stateForPaint();
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    QRect glyphArea;
    // At rest on the screen the card copies its kept pictures; a vector device gets it drawn.
    if (m_presence >= 1.0 && !moving && !m_outOfSight && QVPaint::paintsPixels(painter)) {
        const RestingPictures &pictures = restingPictures(state, scheme);
        glyphArea = pictures.layout.glyphArea.toAlignedRect() & rect();
        paintResting(painter, pictures, state, scheme);
    } else {
        const QRectF card = cardRect(QRectF(rect()), state.hover);
        const Layout layout = layoutFor(card, m_content);
        glyphArea = layout.glyphArea.toAlignedRect() & rect();
        auto paintCard = [&](QPainter &p) {
            paintBackground(p, card, m_content, state, scheme);
            if (m_outOfSight)
                PowerPulseView::paint(p, layout.glyphCentre, m_content.category, m_content.watts, glyphSize,
                                      state.pulse, state.strength, scheme);
            else
                PowerPulseView::paintFrame(p, layout.glyphCentre, m_content.category, m_content.watts,
                                           glyphSize, state.pulse, state.strength, scheme, &m_pulseFrames);
            paintForeground(p, card, m_content, state, scheme);
        };
        if (m_presence < 1.0) {
            // Coming in or going out, the card fades and scales as one picture: drawn whole, then laid
            // down faded, so that its glyph and badge, drawn over its glass, fade with it instead of
            // standing out at their own strength.
            const double scale = presentedRect(card, m_presence).width() / card.width();
            const QPixmap whole = QVPaint::picture(QSizeF(size()), devicePixelRatioF(), [&](QPainter &p) {
                p.translate(card.center());
                p.scale(scale, scale);
                p.translate(-card.center());
                paintCard(p);
            });
            painter.setOpacity(m_presence);
            painter.drawPixmap(0, 0, whole);
        } else {
            paintCard(painter);
        }
    }
    if (QVFocusRing::shows(this)) {
        painter.setOpacity(1.0);
        painter.resetTransform();
        QVFocusRing::paint(painter, cardRect(QRectF(rect()), state.hover), cardCornerRadius, scheme);
    }
    if (moving || m_hover.isRunning() || m_selection.isRunning()) {
        QVClock::instance().requestFrame(this);
        updateShadow();
    }
    scheduleNextPulse(glyphArea, state.strength);
}

void DeviceCardView::setPulseHidden(bool hidden)
{
    m_pulse.setActive(!hidden);
    if (hidden == m_outOfSight)
        return;
    m_outOfSight = hidden;
    m_underlay->setSuspended(hidden);
    if (hidden) {
        m_resting.key.reset();
        m_resting.under = QPixmap();
        m_resting.over = QPixmap();
        m_pulseFrames = PulseFrames();
    }
}

const DeviceCardView::RestingPictures &DeviceCardView::restingPictures(const State &state,
                                                                       QVColorScheme scheme)
{
    RestingPictures &r = m_resting;
    const RestingPictures::Key key{size(), state.selected, state.hover, devicePixelRatioF(), scheme};
    if (r.key != key) {
        const QRectF card = cardRect(QRectF(rect()), state.hover);
        r.layout = layoutFor(card, m_content);
        // The glyph's square on whole device pixels, so that both pictures meet without a seam.
        const QRectF glyph = r.layout.glyphArea & QRectF(rect());
        const QRect square = QRectF(glyph.topLeft() * key.dpr, glyph.size() * key.dpr).toAlignedRect();
        r.overArea = QRectF(QPointF(square.topLeft()) / key.dpr, QSizeF(square.size()) / key.dpr);
        r.under = QVPaint::picture(QSizeF(size()), key.dpr, [&](QPainter &p) {
            paintBackground(p, card, m_content, state, scheme);
            // What lies above the glyph outside its square goes into the same picture.
            QPainterPath outside;
            outside.addRect(QRectF(rect()));
            outside.addRect(r.overArea);
            outside.setFillRule(Qt::OddEvenFill);
            p.setClipPath(outside);
            paintForeground(p, card, m_content, state, scheme);
        });
        r.over = QVPaint::picture(r.overArea.size(), key.dpr, [&](QPainter &p) {
            p.translate(-r.overArea.topLeft());
            paintForeground(p, card, m_content, state, scheme);
        });
        r.key = key;
    }
    return r;
}

std::optional<DeviceCardView::KeptShadow> DeviceCardView::restingShadow(QVColorScheme scheme)
{
    if (!isResting())
        return std::nullopt;
    const RestingPictures::Key key = restingKey(scheme);
    const QRect outer = QRectF(rect()).marginsAdded(shadowMargins()).toAlignedRect();
    const RestingPictures::ShadowKey shadowKey{
        key, key.selected > 0 ? PowerPalette::color(m_content.watts, 0.2 * key.selected).rgba() : QRgb(0)};
    if (m_resting.shadowKey != shadowKey) {
        static QVSharedPictures<RestingPictures::ShadowKey> shared;
        m_resting.shadow = QPixmap(); // this card's old look may go
        m_resting.shadow = shared.get(shadowKey, QSizeF(outer.size()), key.dpr, [&](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-outer.topLeft());
            paintShadow(p, cardRect(QRectF(rect()), key.hover), m_content, key.selected, scheme);
        });
        m_resting.shadowKey = shadowKey;
    }
    return KeptShadow{m_resting.shadow, outer.topLeft()};
}
