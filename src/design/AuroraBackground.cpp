#include "design/AuroraBackground.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

struct Glow {
    QVColor colour;
    double endRadius; // × W
    double diameter;  // × W
    QPointF first;    // × (W, H)
    QPointF second;   // × (W, H)
    double blur;
};

constexpr double driftSeconds = 22.0;
// The largest grid-and-vignette picture kept between drift steps, in device pixels (8 MB).
constexpr qint64 keptOverlayPixels = 2'000'000;
constexpr double gridStep = 46.0;

const std::array<Glow, 3> &glows()
{
    static const std::array<Glow, 3> table{{
        {QVColor::adaptive(0x0B7E9F, 0x55D6FF, 0.10, 0.24), 0.34, 0.72, {-0.10, -0.40}, {-0.18, -0.30}, 30},
        {QVColor::adaptive(0x5B4BC4, 0x8B7BFF, 0.09, 0.22), 0.30, 0.62, {0.33, -0.16}, {0.40, -0.05}, 36},
        {QVColor::adaptive(0x0D8F6C, 0x57E3AD, 0.05, 0.10), 0.26, 0.55, {-0.22, 0.42}, {-0.30, 0.34}, 44},
    }};
    return table;
}

constexpr QVColor gridInk = QVColor::adaptive(0x0B1522, 0xFFFFFF, 0.045, 0.025);
constexpr QVColor gridMask = QVColor::adaptive(0x0B1522, 0xFFFFFF, 0.16, 0.45);
constexpr QVColor vignetteInk = QVColor::adaptive(0x0B1522, 0x000000, 0.05, 0.34);

QColor transparentOf(const QColor &c)
{
    QColor t = c;
    t.setAlpha(0);
    return t;
}

void paintGlow(QPainter &painter, const QRectF &rect, const Glow &glow, double drift, QVColorScheme scheme)
{
    const double w = rect.width();
    const double h = rect.height();
    const QPointF offset = glow.first + (glow.second - glow.first) * drift;
    const QPointF centre = rect.center() + QPointF(offset.x() * w, offset.y() * h);
    const double end = glow.endRadius * w;
    const QColor colour = glow.colour.resolve(scheme);
    // The glow fades linearly to nothing at `end`; its blur softens that cone.
    // Stops sample the cone averaged over the blur's width.
    const double reach = end + glow.blur;
    QRadialGradient g(centre, std::max(reach, 0.001));
    constexpr int stops = 24;
    constexpr int samples = 8;
    for (int i = 0; i < stops; ++i) {
        const double t = double(i) / (stops - 1);
        const double r = t * reach;
        double sum = 0;
        for (int k = 0; k < samples; ++k) {
            const double u = std::fabs(r - glow.blur / 2 + glow.blur * (k + 0.5) / samples);
            sum += std::max(0.0, 1.0 - u / std::max(end, 0.001));
        }
        QColor c = colour;
        c.setAlphaF(float(colour.alphaF() * sum / samples));
        g.setColorAt(t, c);
    }
    // Beyond `reach` the glow is clear: fill only the square it covers.
    painter.fillRect(QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).intersected(rect),
                     g);
}

} // namespace

AuroraBackground::AuroraBackground(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("auroraBackground"));
    QVAccessible::setDecorative(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_stepTimer = new QTimer(this);
    m_stepTimer->setSingleShot(true);
    connect(m_stepTimer, &QTimer::timeout, this, [this] { step(false); });
    connect(&QVClock::instance(), &QVClock::reduceMotionChanged, this, [this] { step(true); });
    connect(&QVClock::instance(), &QVClock::timeJumped, this, [this] { step(false); });
}

std::array<double, 3> AuroraBackground::visibleSteps(double width, QVColorScheme scheme)
{
    // Each step repaints nearly the whole window, which costs more at rest than all the pulses and the
    // sweep together; a change of two levels over so soft a slope is still below what the eye tells
    // apart (about 1 % of brightness), and halves the steps.
    constexpr double levelsPerStep = 2.0;
    std::array<double, 3> steps{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The glow's alpha falls linearly to nothing over its end radius; its blur only softens the tip.
        const double slope =
            glows()[i].colour.resolve(scheme).alphaF() / std::max(glows()[i].endRadius * width, 1.0);
        steps[i] = std::max(0.5, levelsPerStep / (255.0 * slope));
    }
    return steps;
}

QRectF AuroraBackground::glowSquare(const QRectF &rect, int glow, double drift)
{
    const Glow &g = glows()[std::size_t(glow)];
    const QPointF offset = glowOffsets(rect.width(), rect.height(), drift)[std::size_t(glow)];
    const QPointF centre = rect.center() + offset;
    const double reach = g.endRadius * rect.width() + g.blur;
    return QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).intersected(rect);
}

bool AuroraBackground::isDrifting() const
{
    return m_stepTimer->isActive();
}

double AuroraBackground::currentDrift() const
{
    if (QVClock::instance().reduceMotion() || !m_shownAtMs)
        return 0.0;
    return driftAt(double(QVClock::instance().nowMs() - *m_shownAtMs) / 1000.0);
}

void AuroraBackground::step(bool force)
{
    const QRectF area(rect());
    const double now = currentDrift();
    const auto steps = visibleSteps(area.width(), QVAppearance::schemeOf(this));
    const auto shown = glowOffsets(area.width(), area.height(), m_drift);
    const auto moved = glowOffsets(area.width(), area.height(), now);
    bool visible = force && now != m_drift;
    for (std::size_t i = 0; i < 3 && !visible; ++i)
        visible = QLineF(shown[i], moved[i]).length() >= steps[i];
    if (visible) {
        QRegion region;
        for (int i = 0; i < 3; ++i)
            region += glowSquare(area, i, m_drift).toAlignedRect() | glowSquare(area, i, now).toAlignedRect();
        m_drift = now;
        update(region);
    }
    m_stepTimer->stop();
    if (!isVisible() || QVClock::instance().reduceMotion() || QVClock::instance().isFrozen() || !m_shownAtMs)
        return;
    // The next step: when the glows' course first takes one of them a visible step from where it is
    // shown, looked for a few seconds ahead (a still turning point is looked at again later).
    const double elapsed = double(QVClock::instance().nowMs() - *m_shownAtMs) / 1000.0;
    const auto from = glowOffsets(area.width(), area.height(), m_drift);
    constexpr double sample = 0.05;
    constexpr double horizon = 4.0;
    double wait = horizon;
    for (double ahead = sample; ahead <= horizon; ahead += sample) {
        const auto at = glowOffsets(area.width(), area.height(), driftAt(elapsed + ahead));
        bool reached = false;
        for (std::size_t i = 0; i < 3 && !reached; ++i)
            reached = QLineF(from[i], at[i]).length() >= steps[i];
        if (reached) {
            wait = ahead;
            break;
        }
    }
    m_stepTimer->start(int(std::ceil(wait * 1000)));
}

std::array<QPointF, 3> AuroraBackground::glowOffsets(double width, double height, double drift)
{
    std::array<QPointF, 3> out;
    for (std::size_t i = 0; i < 3; ++i) {
        const QPointF f = glows()[i].first + (glows()[i].second - glows()[i].first) * drift;
        out[i] = QPointF(f.x() * width, f.y() * height);
    }
    return out;
}

QList<double> AuroraBackground::gridLines(double extent)
{
    QList<double> lines;
    for (double x = 0; x <= extent; x += gridStep)
        lines << x;
    return lines;
}

double AuroraBackground::driftAt(double elapsedSeconds)
{
    if (!(elapsedSeconds > 0))
        return 0.0;
    const double cycle = std::fmod(elapsedSeconds, 2 * driftSeconds) / driftSeconds;
    return qvEaseInOut(cycle <= 1.0 ? cycle : 2.0 - cycle);
}

void AuroraBackground::paintBase(QPainter &painter, const QRectF &rect, QVColorScheme scheme)
{
    painter.fillRect(rect, QVPaint::linear(rect.topLeft(), rect.bottomRight(),
                                           {QVTheme::backgroundTop.resolve(scheme),
                                            QVTheme::backgroundBottom.resolve(scheme),
                                            QVTheme::backgroundDeep.resolve(scheme)}));
}

void AuroraBackground::paintGlows(QPainter &painter, const QRectF &rect, double drift, QVColorScheme scheme)
{
    for (const Glow &glow : glows())
        paintGlow(painter, rect, glow, drift, scheme);
}

void AuroraBackground::paintOverlay(QPainter &painter, const QRectF &rect, QVColorScheme scheme)
{
    const double w = rect.width();
    const double h = rect.height();
    // Grid at 0.32 of its ink, masked from the mask opacity at the top to nothing at the bottom.
    const QColor ink = gridInk.resolve(scheme);
    QColor top = ink;
    top.setAlphaF(float(ink.alphaF() * 0.32 * gridMask.resolve(scheme).alphaF()));
    QLinearGradient fade(rect.topLeft(), rect.bottomLeft());
    fade.setColorAt(0, top);
    fade.setColorAt(1, transparentOf(top));
    QPainterPath grid;
    for (double x : gridLines(w)) {
        grid.moveTo(rect.left() + x, rect.top());
        grid.lineTo(rect.left() + x, rect.bottom());
    }
    for (double y : gridLines(h)) {
        grid.moveTo(rect.left(), rect.top() + y);
        grid.lineTo(rect.right(), rect.top() + y);
    }
    painter.setPen(QPen(QBrush(fade), 0.5));
    painter.drawPath(grid);

    // Vignette.
    const QColor vignette = vignetteInk.resolve(scheme);
    painter.fillRect(rect, QVPaint::radial(rect.center(), std::min(w, h) * 0.15, std::max(w, h) * 0.78,
                                           transparentOf(vignette), vignette));
}

void AuroraBackground::paint(QPainter &painter, const QRectF &rect, double drift, QVColorScheme scheme)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBase(painter, rect, scheme);
    paintGlows(painter, rect, drift, scheme);
    paintOverlay(painter, rect, scheme);
    painter.restore();
}

void AuroraBackground::paintEvent(QPaintEvent *)
{
    // The whole backdrop at the drift shown is one kept picture, so a small frame of a widget over it
    // (a pulsing glyph) costs one copy here instead of three gradients; a drift step, a few seconds
    // apart, draws it again only where the glows were and are. Stroking the grid and filling the
    // vignette there again is most of a step's own work, so the grid with its vignette is a kept
    // picture of its own while it is small (a window at scale 1); a larger one (scale 2: four times the
    // memory, a window's worth) would cost more memory than the time it saves is worth, and the step
    // then draws them again. The diagonal gradient beneath the glows is cheap to fill again.
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const qreal dpr = devicePixelRatioF();
    if (m_layers.size != size() || m_layers.dpr != dpr || m_layers.scheme != scheme ||
        m_layers.whole.isNull()) {
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        m_layers.whole = QPixmap(pixels);
        m_layers.whole.setDevicePixelRatio(dpr);
        m_layers.overlay = QPixmap();
        if (qint64(pixels.width()) * pixels.height() <= keptOverlayPixels) {
            m_layers.overlay = QPixmap(pixels);
            m_layers.overlay.setDevicePixelRatio(dpr);
            m_layers.overlay.fill(Qt::transparent);
            QPainter overlay(&m_layers.overlay);
            overlay.setRenderHint(QPainter::Antialiasing);
            paintOverlay(overlay, QRectF(rect()), scheme);
        }
        m_layers.size = size();
        m_layers.dpr = dpr;
        m_layers.scheme = scheme;
        m_layers.wholeDrift = std::numeric_limits<double>::quiet_NaN();
    }
    if (!(m_layers.wholeDrift == m_drift)) {
        QRegion changed(rect());
        if (!std::isnan(m_layers.wholeDrift)) {
            changed = QRegion();
            for (int i = 0; i < 3; ++i)
                changed += glowSquare(QRectF(rect()), i, m_layers.wholeDrift).toAlignedRect() |
                           glowSquare(QRectF(rect()), i, m_drift).toAlignedRect();
        }
        QPainter whole(&m_layers.whole);
        whole.setClipRegion(changed);
        paintBase(whole, QRectF(rect()), scheme);
        paintGlows(whole, QRectF(rect()), m_drift, scheme);
        if (!m_layers.overlay.isNull()) {
            whole.drawPixmap(0, 0, m_layers.overlay);
        } else {
            whole.setRenderHint(QPainter::Antialiasing);
            paintOverlay(whole, QRectF(rect()), scheme);
        }
        m_layers.wholeDrift = m_drift;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_layers.whole);
}

void AuroraBackground::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shownAtMs = QVClock::instance().nowMs();
    step(true);
}

void AuroraBackground::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_shownAtMs.reset();
    m_drift = 0.0;
    m_stepTimer->stop();
}
