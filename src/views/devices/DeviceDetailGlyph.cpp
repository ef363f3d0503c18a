// The header's pulse glyph and brand badge, on a square of the panel that is its own opaque widget.
#include "views/devices/DeviceDetailGlyph.h"

#include "design/BrandBadge.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "views/devices/DeviceDetailSections.h"

#include <QPainter>

using DeviceDetailSections::IdentityView;

DeviceDetailView::GlyphSpot::GlyphSpot(DeviceDetailView *panel)
    : QWidget(panel), m_panel(panel), m_pulse(this)
{
    setObjectName(QStringLiteral("detailGlyph"));
    // The panel's fill is opaque where the glyph stands, and this square copies it before drawing the
    // glyph: so a pulse frame repaints the square alone, nothing beneath the panel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double DeviceDetailView::GlyphSpot::side()
{
    return PowerPulseView::paintSide(IdentityView::glyphSize);
}

QRect DeviceDetailView::GlyphSpot::squareAround(const QPointF &centre)
{
    return QRectF(centre - QPointF(side() / 2, side() / 2), QSizeF(side(), side())).toAlignedRect();
}

void DeviceDetailView::GlyphSpot::place(const QPointF &centreInPanel, int limit)
{
    m_centre = centreInPanel;
    const QRect square = squareAround(centreInPanel);
    const QRect above = square & QRect(square.left(), square.top(), square.width(), limit - square.top());
    m_band = square & QRect(square.left(), limit, square.width(), square.bottom() + 1 - limit);
    if (above != geometry())
        setGeometry(above);
    update();
}

void DeviceDetailView::GlyphSpot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QPixmap &fill = m_panel->keptFill(scheme);
    const qreal dpr = fill.devicePixelRatio();
    const QRectF source(QPointF(geometry().topLeft()) * dpr, QSizeF(size()) * dpr);
    painter.drawPixmap(QRectF(rect()), fill, source);

    const Device &device = m_panel->m_device;
    const double watts = device.power.averageWatts;
    const QPointF centre = m_centre - QPointF(geometry().topLeft());
    const double seconds = m_pulse.secondsForPaint();
    const double strength = PowerPulseView::strength(QVClock::instance().reduceMotion());
    PowerPulseView::paintFrame(painter, centre, device.category, watts, IdentityView::glyphSize,
                               PowerPulseView::pulse(seconds, watts), strength, scheme, &m_frames);
    // Above the glyph: its brand badge, then the identity row's texts, both kept as one picture.
    if (const QWidget *identity = m_panel->m_identity) {
        const QRect row(identity->mapTo(m_panel, QPoint(0, 0)), identity->size());
        const OverKey key{geometry(), row, devicePixelRatioF(), scheme, identity};
        m_over.paint(painter, key, QSizeF(size()), key.dpr, [&](QPainter &p) {
            const std::optional<Brand> brand = BrandCatalog::brand(device);
            BrandBadge::paint(p, IdentityView::badgeRect(centre), brand, device.category,
                              brand ? BrandLogoStore::shared().image(*brand) : std::nullopt, scheme);
            p.translate(row.topLeft() - geometry().topLeft());
            IdentityView::paint(p, QRectF(QPointF(0, 0), QSizeF(row.size())), device, m_panel->m_texts,
                                scheme);
        });
    }
    m_pulse.scheduleNextFrame(rect(), [watts, strength](double at) {
        return PowerPulseView::frameFor(PowerPulseView::pulse(at, watts), IdentityView::glyphSize, strength);
    });
}
