#include "views/devices/PowerGlyphs.h"

#include "design/PowerPalette.h"
#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "views/devices/MotionTicker.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

void paintDiscShadow(QPainter &painter, const QPointF &centre, double radius, const QColor &colour,
                     double blur)
{
    const double outer = radius + blur;
    if (outer <= 0)
        return;
    QColor clear = colour;
    clear.setAlpha(0);
    QColor half = colour;
    half.setAlphaF(colour.alphaF() * 0.5f);
    QRadialGradient gradient(centre, outer);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(std::clamp((radius - blur / 2) / outer, 0.0, 1.0), colour);
    gradient.setColorAt(std::clamp(radius / outer, 0.0, 1.0), half);
    gradient.setColorAt(1, clear);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
    painter.restore();
}

double finiteWatts(double watts)
{
    return std::isfinite(watts) ? watts : 0.0;
}

PulseDriver::PulseDriver(QWidget *owner) : m_owner(owner), m_seconds(MotionTicker::referenceSeconds())
{
    // Reduced motion switched on or off: stand still where it is, or move on from now.
    QObject::connect(&QVClock::instance(), &QVClock::reduceMotionChanged, owner,
                     [owner] { owner->update(); });
}

void PulseDriver::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_owner->update();
}

bool PulseDriver::isMoving() const
{
    return m_active && !QVClock::instance().reduceMotion();
}

double PulseDriver::secondsForPaint()
{
    if (isMoving())
        m_seconds = MotionTicker::referenceSeconds();
    return m_seconds;
}

void PulseDriver::scheduleNextFrame(const QRect &area, std::function<int(double)> frameAt) const
{
    if (!isMoving())
        return;
    const QRegion shown = QRegion(area.isEmpty() ? m_owner->rect() : area) - m_hidden;
    if (shown.isEmpty())
        return; // wholly hidden: it moves on when it shows again
    if (!frameAt) {
        MotionTicker::pulse().requestFrame(m_owner, [shown] { return std::optional<QRegion>(shown); });
        return;
    }
    const int drawn = frameAt(m_seconds);
    MotionTicker::pulse().requestFrame(
        m_owner, [frameAt = std::move(frameAt), drawn, shown]() -> std::optional<QRegion> {
            if (frameAt(MotionTicker::referenceSeconds()) == drawn)
                return std::nullopt;
            return shown;
        });
}

void PulseDriver::setHiddenArea(const QRegion &hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    m_owner->update();
}

// ---------------------------------------------------------------------------------------------

PowerPulseView::PowerPulseView(DeviceCategory category, double watts, double size, bool isActive,
                               QWidget *parent)
    : QWidget(parent), m_category(category), m_watts(watts), m_size(size), m_driver(this)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_driver.setActive(isActive);
    const int side = int(std::ceil(paintSide(size)));
    setFixedSize(side, side);
}

void PowerPulseView::setCategory(DeviceCategory category)
{
    m_category = category;
    update();
}

void PowerPulseView::setWatts(double watts)
{
    m_watts = watts;
    update();
}

void PowerPulseView::setActive(bool active)
{
    m_driver.setActive(active);
}

QSize PowerPulseView::sizeHint() const
{
    const int side = int(std::ceil(paintSide(m_size)));
    return QSize(side, side);
}

double PowerPulseView::angularSpeed(double watts)
{
    const double w = std::max(0.0, finiteWatts(watts));
    return std::min(w, 140.0) / 140.0 * 1.8 + 1.1;
}

double PowerPulseView::pulse(double seconds, double watts)
{
    return (std::sin(seconds * angularSpeed(watts)) + 1.0) / 2.0;
}

double PowerPulseView::strength(bool reduceMotion)
{
    return reduceMotion ? 0.55 : 1.0;
}

PowerPulseView::Layers PowerPulseView::layers(double p, double s)
{
    return Layers{1.0 + 0.08 * p * s, 1.0 + 0.2 * p * s, (0.6 - 0.38 * p) * s};
}

double PowerPulseView::paintSide(double size)
{
    // Halo at its largest (1.9 × 1.08) or the core's shadow (blur 12, 4 down), whichever reaches further.
    const double halo = 1.9 * 1.08 * size / 2.0;
    const double shadow = size / 2.0 + QVPaint::shadowMargins(12, QPointF(0, 4)).bottom();
    return 2.0 * std::ceil(std::max(halo, shadow));
}

QRectF PowerPulseView::layoutBox(const QPointF &centre, double size)
{
    const double side = 1.55 * size;
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void PowerPulseView::paint(QPainter &painter, const QPointF &centre, DeviceCategory category, double watts,
                           double size, double p, double s, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor c = PowerPalette::color(watts);
    auto at = [&c](double opacity) {
        QColor o = c;
        o.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
        return o;
    };
    const Layers l = layers(p, s);
    auto circle = [&centre](double diameter) {
        return QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    };

    // Halo: radial glow that fades out at its own rim.
    const QRectF halo = circle(1.9 * size * l.haloScale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVPaint::radial(centre, 0, halo.width() / 2, at(0.3), at(0)));
    painter.drawEllipse(halo);

    // Ring.
    // Within whatever opacity the caller paints at (a card fading in or out fades its glyph with it).
    const QRectF ring = circle(1.22 * size * l.ringScale);
    const double outer = painter.opacity();
    painter.setOpacity(outer * std::clamp(l.ringOpacity, 0.0, 1.0));
    QVPaint::strokeInside(painter, ring, -1, 1.0 * l.ringScale, at(0.3));
    painter.setOpacity(outer);

    // Core with its coloured shadow, gradient fill and a faint white rim.
    const QRectF core = circle(size);
    paintDiscShadow(painter, centre + QPointF(0, 4), size / 2, at(0.48), 12);
    painter.setBrush(QVPaint::linear(core.topLeft(), core.bottomRight(), {at(0.96), at(0.56)}));
    painter.drawEllipse(core);
    painter.setBrush(Qt::NoBrush);
    QVPaint::strokeInside(painter, core, -1, 0.8, QColor::fromRgbF(1, 1, 1, 0.28f));

    // Symbol, lifted by a small dark shadow.
    const double symbolSize = 0.38 * size;
    QVSymbols::draw(painter, core.translated(0, 1), category.symbolName(), symbolSize,
                    QColor::fromRgbF(0, 0, 0, 0.18f));
    QVSymbols::draw(painter, core, category.symbolName(), symbolSize, QColor::fromRgbF(1, 1, 1, 0.96f));
    Q_UNUSED(scheme); // the glyph looks the same in both appearances
    painter.restore();
}

int PowerPulseView::frameCount(double size, double s)
{
    // The ring's radius swings by 0.2 × 1.22 × size / 2 × s over the whole pulse.
    const double swing = 0.2 * 1.22 * std::max(0.0, size) / 2.0 * std::clamp(s, 0.0, 1.0);
    return std::max(2, int(std::ceil(swing / 0.5)) + 1);
}

int PowerPulseView::frameFor(double p, double size, double s)
{
    const int last = frameCount(size, s) - 1;
    const double clamped = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    return int(std::lround(clamped * last));
}

void PowerPulseView::paintFrame(QPainter &painter, const QPointF &centre, DeviceCategory category,
                                double watts, double size, double p, double s, QVColorScheme scheme,
                                PulseFrames *kept)
{
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform &world = painter.worldTransform();
    if (world.type() > QTransform::TxTranslate || !(size > 0) || size > 512) {
        paint(painter, centre, category, watts, size, p, s, scheme);
        return;
    }
    const int frame = frameFor(p, size, s);
    const double framePulse = double(frame) / (frameCount(size, s) - 1);
    // The picture covers whole device pixels; the glyph's centre keeps its fraction of a pixel inside
    // it (in quarters), so the kept picture lands where a direct drawing would.
    const QPointF device = world.map(centre) * dpr;
    const double side = paintSide(size);
    const QPointF corner(std::floor(device.x() - side * dpr / 2), std::floor(device.y() - side * dpr / 2));
    const QPointF offset(std::round((device.x() - corner.x()) * 4) / 4,
                         std::round((device.y() - corner.y()) * 4) / 4);
    const QRgb colour = PowerPalette::color(watts).rgba();
    auto draw = [&] {
        const double px = std::ceil(side * dpr) + 2;
        QPixmap drawn = QVPaint::picture(QSizeF(px, px), 1.0, [&](QPainter &p) {
            p.scale(dpr, dpr);
            paint(p, offset / dpr, category, watts, size, framePulse, s, scheme);
        });
        drawn.setDevicePixelRatio(1.0);
        return drawn;
    };
    QPixmap picture;
    if (kept) {
        QPixmap &slot = kept->slot(
            PulseFrames::Key{colour, int(DeviceCategory::Value(category)), size, s, dpr, offset}, frame);
        if (slot.isNull())
            slot = draw();
        picture = slot;
    } else {
        const QString key = QStringLiteral("qv.pulse:%1:%2:%3:%4:%5:%6:%7:%8")
                                .arg(colour)
                                .arg(category.symbolName())
                                .arg(size)
                                .arg(s)
                                .arg(frame)
                                .arg(dpr)
                                .arg(offset.x())
                                .arg(offset.y());
        if (!QPixmapCache::find(key, &picture)) {
            picture = draw();
            QPixmapCache::insert(key, picture);
        }
    }
    painter.save();
    painter.resetTransform();
    picture.setDevicePixelRatio(1.0);
    painter.scale(1.0 / dpr, 1.0 / dpr);
    painter.drawPixmap(corner, picture);
    painter.restore();
}

QPixmap &PulseFrames::slot(const Key &key, int frame)
{
    if (m_key != key) {
        m_pictures.clear();
        m_key = key;
    }
    frame = std::max(frame, 0);
    if (m_pictures.size() <= frame)
        m_pictures.resize(frame + 1);
    return m_pictures[frame];
}

void PowerPulseView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double seconds = m_driver.secondsForPaint();
    const double s = strength(QVClock::instance().reduceMotion());
    paintFrame(painter, QRectF(rect()).center(), m_category, m_watts, m_size, pulse(seconds, m_watts), s,
               QVAppearance::schemeOf(this), &m_frames);
    m_driver.scheduleNextFrame(QRect(), [watts = m_watts, size = m_size, s](double seconds) {
        return frameFor(pulse(seconds, watts), size, s);
    });
}

// ---------------------------------------------------------------------------------------------

PowerDot::PowerDot(double watts, bool selected, double diameter, QWidget *parent)
    : QWidget(parent), m_watts(watts), m_selected(selected), m_diameter(diameter),
      m_selection(selected ? 1.0 : 0.0)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = int(std::ceil(paintSide(diameter)));
    setFixedSize(side, side);
}

void PowerDot::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selection.setTarget(selected ? 1.0 : 0.0, QVTransition::Curve::spring, 0.3, 0.7);
    update();
}

QSize PowerDot::sizeHint() const
{
    const int side = int(std::ceil(2.4 * m_diameter));
    return QSize(side, side);
}

PowerDot::Look PowerDot::lookFor(double selection)
{
    return Look{1.0 + 0.35 * selection, 0.35 + (0.9 - 0.35) * selection, 0.7 + (1.5 - 0.7) * selection};
}

double PowerDot::paintSide(double diameter)
{
    // The spring may overshoot the selected scale a little; the shadow reaches past the halo.
    const double scale = 1.35 * 1.1;
    const double halo = 2.4 * diameter * scale / 2.0;
    const double shadow = diameter * scale / 2.0 + QVPaint::shadowMargins(6, QPointF()).left();
    return 2.0 * std::ceil(std::max(halo, shadow));
}

void PowerDot::paint(QPainter &painter, const QPointF &centre, double watts, double selection,
                     double diameter, QVColorScheme scheme)
{
    Q_UNUSED(scheme); // the dot looks the same in both appearances
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = lookFor(selection);
    const QColor c = PowerPalette::color(watts);
    QColor halo = c;
    halo.setAlphaF(0.2f);
    QColor glow = c;
    glow.setAlphaF(0.75f);
    const double d = diameter * look.scale;
    const double h = 2.4 * diameter * look.scale;
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, h / 2, h / 2);
    const QRectF core(centre.x() - d / 2, centre.y() - d / 2, d, d);
    paintDiscShadow(painter, centre, d / 2, glow, 6);
    painter.setBrush(c);
    painter.drawEllipse(core);
    painter.setBrush(Qt::NoBrush);
    QVPaint::strokeInside(painter, core, -1, look.ringWidth * look.scale,
                          QColor::fromRgbF(1, 1, 1, float(look.ringOpacity)));
    painter.restore();
}

void PowerDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double selection = m_selection.value();
    paint(painter, QRectF(rect()).center(), m_watts, selection, m_diameter, QVAppearance::schemeOf(this));
    if (m_selection.isRunning())
        QVClock::instance().requestFrame(this);
}
