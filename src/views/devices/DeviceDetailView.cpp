#include "views/devices/DeviceDetailView.h"

#include "design/QVAccessible.h"

#include "views/devices/DeviceDetailGlyph.h"

#include "design/BrandBadge.h"
#include "design/Formatters.h"
#include "design/GlassButtons.h"
#include "design/PowerPalette.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "model/SafeText.h"
#include "views/devices/DeviceDetailSections.h"
#include "views/devices/DeviceTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

constexpr double radius = DeviceDetailView::cornerRadius;
constexpr double footerPadding = 12;

} // namespace

DeviceDetailView::DeviceDetailView(const Device &device, double monthlyCost, double annualCost,
                                   QWidget *parent)
    : QWidget(parent), m_device(device), m_monthlyCost(monthlyCost), m_annualCost(annualCost)
{
    setObjectName(QStringLiteral("deviceDetailView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(panelWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_glyph = new GlyphSpot(this);
    rebuild();
}

void DeviceDetailView::setDevice(const Device &device, double monthlyCost, double annualCost)
{
    if (device == m_device && monthlyCost == m_monthlyCost && annualCost == m_annualCost)
        return;
    // The same device with new data (a rename, a tariff, a rescan) keeps the place the user scrolled
    // to; another device starts at its top.
    const int kept = device.id() == m_device.id() && m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    m_device = device;
    m_monthlyCost = monthlyCost;
    m_annualCost = annualCost;
    rebuild();
    if (kept > 0)
        scrollTo(kept);
}

void DeviceDetailView::scrollTo(int position)
{
    // The new column's height is known once the layouts have run: now when the panel is laid out,
    // else when the scroll range first reaches the position.
    m_layout->activate();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(position);
    if (bar->value() == position)
        return;
    auto pending = std::make_shared<QMetaObject::Connection>();
    *pending = connect(bar, &QScrollBar::rangeChanged, this, [bar, position, pending](int, int maximum) {
        bar->setValue(std::min(position, maximum));
        if (maximum >= position)
            QObject::disconnect(*pending);
    });
}

DeviceDetailView::Texts DeviceDetailView::textsFor(const Device &device, double monthlyCost,
                                                   double annualCost)
{
    Texts t;
    const PowerEstimate &power = device.power;
    const DiscoveredHost &host = device.host;
    t.name = device.displayName();
    t.showsCustomNameMark = device.customName && !device.customName->isEmpty();
    t.categoryName = device.category.displayName();
    t.ipAddress = host.ipAddress;
    if (const std::optional<Brand> brand = BrandCatalog::brand(device))
        t.brandLine = brand->name.toUpper();
    t.showsGatewayLine = host.isGateway;
    t.headlineWatts = Formatters::watts(power.averageWatts);
    t.range = QStringLiteral("Fourchette ") + Formatters::watts(power.lowWatts) + QStringLiteral(" – ") +
              Formatters::watts(power.highWatts) + QStringLiteral(" W");
    t.activeTile = DeviceTexts::watts(power.activeWatts);
    t.standbyTile = DeviceTexts::watts(power.standbyWatts);
    t.dutyCycleTile =
        std::isfinite(power.dutyCycle) ? Formatters::percent(power.dutyCycle) : QStringLiteral("—");
    t.confidence = power.confidence;
    t.confidenceText = DeviceTexts::confidence(power.confidence);
    t.confidenceColour = DeviceTexts::confidenceColour(power.confidence);
    t.monthlyEnergyTile = DeviceTexts::kilowattHours(DeviceTexts::monthlyEnergy(power.averageWatts));
    t.monthlyCostTile = Formatters::euro(monthlyCost, 2);
    t.annualCostTile = Formatters::euro(annualCost, 0);
    t.projection = QStringLiteral("Projection sur 365 jours · ") +
                   DeviceTexts::kilowattHours(DeviceTexts::annualEnergy(power.averageWatts));
    t.hasMacAddress = host.macAddress.has_value();
    t.macAddress = host.macAddress.value_or(QStringLiteral("Non disponible"));
    t.hostname = host.hostname.value_or(QStringLiteral("—"));
    t.vendor = host.vendor.value_or(QStringLiteral("Non identifié"));
    const std::optional<QString> bonjour = host.preferredBonjourName();
    if (bonjour && *bonjour != t.name)
        t.bonjourName = bonjour;
    t.services = DeviceTexts::serviceNames(host.services);
    t.serviceCount = int(host.services.size());
    t.ports = DeviceTexts::portTexts(host.openPorts);
    t.rationale = power.rationale;
    return t;
}

QMarginsF DeviceDetailView::shadowMargins()
{
    return QVPaint::shadowMargins(40, QPointF(0, 22));
}

void DeviceDetailView::paintShadow(QPainter &painter, const QRectF &panel, QVColorScheme scheme)
{
    QVPaint::shadow(painter, panel, radius, QVTheme::shadow(0.55).resolve(scheme), 40, QPointF(0, 22));
}

QRegion DeviceDetailView::cornerMask(const QSize &size)
{
    const QPainterPath outline =
        QVPaint::roundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-1, -1, 1, 1), radius + 1);
    return QRegion(outline.toFillPolygon().toPolygon()) & QRegion(QRect(QPoint(0, 0), size));
}

void DeviceDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the size shapes the mask: sliding the panel in and out leaves it alone.
    setMask(cornerMask(size()));
    placeGlyph();
}

bool DeviceDetailView::eventFilter(QObject *watched, QEvent *event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && (watched == m_header || watched == m_identity))
        placeGlyph();
    return QWidget::eventFilter(watched, event);
}

void DeviceDetailView::placeGlyph()
{
    if (!m_identity)
        return;
    using DeviceDetailSections::IdentityView;
    const QRectF identity(m_identity->mapTo(this, QPoint(0, 0)), QSizeF(m_identity->size()));
    const int limit = m_header ? m_header->geometry().bottom() + 1 : height(); // the divider's top
    update(m_glyph->band());
    m_glyph->place(IdentityView::glyphCentre(identity, m_texts), limit);
    update(m_glyph->band());
}

QRect DeviceDetailView::glyphSquare() const
{
    return m_glyph->geometry().united(m_glyph->band());
}

void DeviceDetailView::rebuild()
{
    // The panel is rebuilt whole: it has no state of its own to keep.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_texts = textsFor(m_device, m_monthlyCost, m_annualCost);
    m_brand = BrandCatalog::brand(m_device);
    const Texts &texts = m_texts;
    // A dialog to screen readers: the focus moves into it while it is open.
    QVAccessible::describe(this, QAccessible::Dialog,
                           QStringLiteral("Fiche appareil ") +
                               text::shownOnOneLine(text::Outside(texts.name)).text());

    // Header block.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("detailHeader"));
    auto *header = new QVBoxLayout(m_header);
    header->setContentsMargins(20, 20, 20, 22);
    header->setSpacing(14);
    auto *row1 = new QHBoxLayout;
    row1->setSpacing(7);
    row1->addWidget(new SectionLabel(QStringLiteral("Fiche appareil"), QStringLiteral("wave.3.right")));
    row1->addStretch(1);
    auto *rename = new GlassIconButton(QStringLiteral("pencil"));
    rename->setObjectName(QStringLiteral("detailRenameButton"));
    QVPlainText::setToolTip(rename, QStringLiteral("Renommer cet appareil"));
    rename->setAccessibleName(QStringLiteral("Renommer cet appareil"));
    const QString id = m_device.id();
    connect(rename, &QAbstractButton::clicked, this, [this, id] { emit renameRequested(id); });
    row1->addWidget(rename);
    auto *close = new GlassIconButton(QStringLiteral("xmark"));
    close->setObjectName(QStringLiteral("detailCloseButton"));
    QVPlainText::setToolTip(close, QStringLiteral("Fermer"));
    close->setAccessibleName(QStringLiteral("Fermer"));
    connect(close, &QAbstractButton::clicked, this, &DeviceDetailView::closeRequested);
    row1->addWidget(close);
    header->addLayout(row1);
    m_identity = new DeviceDetailSections::IdentityView(m_device, texts);
    header->addWidget(m_identity);
    m_header->installEventFilter(this);
    m_identity->installEventFilter(this);
    m_layout->addWidget(m_header);

    m_divider = new QWidget(this);
    m_divider->setFixedHeight(1);
    m_divider->setObjectName(QStringLiteral("detailDivider"));
    m_layout->addWidget(m_divider);

    // Scrolling content: the only part that scrolls.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailScroll"));
    m_scroll->setFocusPolicy(
        Qt::NoFocus); // its buttons are the Tab stops, brought into sight as they take it
    m_scroll->setWidgetResizable(true);
    qvHideScrollBackground(m_scroll);
    qvHideScrollIndicators(m_scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("detailContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    column->addWidget(DeviceDetailSections::powerSection(texts, m_device));
    column->addWidget(DeviceDetailSections::energySection(texts));
    column->addWidget(DeviceDetailSections::networkSection(texts, m_device));
    column->addWidget(DeviceDetailSections::servicesSection(texts));
    column->addWidget(DeviceDetailSections::rationaleSection(texts, m_device.power.averageWatts));
    column->addStretch(1);
    qvSetScrollContent(m_scroll, content); // the panel's own fill shows through
    m_layout->addWidget(m_scroll, 1);

    // Footer strip (its background is painted by the panel, inside the rounded corners).
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("detailFooter"));
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(20, int(footerPadding), 20, int(footerPadding));
    footer->addWidget(DeviceDetailSections::footer());
    m_layout->addWidget(m_footer);
    m_fill.forget();
    m_glyph->forgetIdentity();
    m_glyph->raise(); // above the header, whose identity row it draws over the glyph
    placeGlyph();
    update();
}

void DeviceDetailView::paintPanel(QPainter &painter, const QRectF &panel, double footerHeight, double watts,
                                  QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = QVPaint::roundedRect(panel, radius);
    QVPaint::glassMaterial(painter, shape, true, scheme);
    painter.fillPath(
        shape, QVPaint::linear(panel.topLeft(), panel.bottomRight(),
                               {QVTheme::panelTop.resolve(scheme), QVTheme::panelBottom.resolve(scheme)}));
    painter.fillPath(shape, QVPaint::radial(panel.topLeft(), 0, 360, PowerPalette::color(watts, 0.1),
                                            PowerPalette::color(watts, 0.0)));
    painter.setClipPath(shape);
    if (footerHeight > 0)
        painter.fillRect(QRectF(panel.left(), panel.bottom() - footerHeight, panel.width(), footerHeight),
                         QVTheme::sunken(0.14, std::nullopt).resolve(scheme));
    painter.setClipping(false);
    QVPaint::strokeInside(painter, panel, radius, 1,
                          QVPaint::linear(panel.topLeft(), panel.bottomRight(),
                                          {QVTheme::panelStrokeTop.resolve(scheme),
                                           QVTheme::panelStrokeBottom.resolve(scheme)}));
    painter.restore();
}

const QPixmap &DeviceDetailView::keptFill(QVColorScheme scheme)
{
    const FillKey key{size(),
                      m_footer ? m_footer->height() : 0,
                      m_divider ? m_divider->geometry() : QRect(),
                      m_device.power.averageWatts,
                      devicePixelRatioF(),
                      scheme};
    return m_fill.get(key, QSizeF(size()), key.dpr, [&](QPainter &p) {
        paintPanel(p, QRectF(rect()), key.footer, key.watts, scheme);
        if (!key.divider.isNull())
            p.fillRect(QRectF(key.divider), QVTheme::hairline.resolve(scheme));
    });
}

void DeviceDetailView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    painter.drawPixmap(0, 0, keptFill(scheme));
    // The header glyph's halo reaches a little below the divider, beneath the scrolling content. The
    // divider itself is drawn over the halo.
    const QRect band = m_glyph->band();
    if (band.isEmpty() || !event->region().intersects(band))
        return;
    using DeviceDetailSections::IdentityView;
    const QRegion clip = QRegion(band) - QRect(band.left(), band.top(), band.width(), 1); // the divider
    painter.setClipRegion(clip);
    const double watts = m_device.power.averageWatts;
    const double strength = PowerPulseView::strength(QVClock::instance().reduceMotion());
    const double pulse = PowerPulseView::pulse(m_bandPulse.secondsForPaint(), watts);
    PowerPulseView::paintFrame(painter, m_glyph->centre(), m_device.category, watts, IdentityView::glyphSize,
                               pulse, strength, scheme, &m_bandFrames);
    // The brand badge hangs 5 points below the pulse, over the divider: its lower part is drawn here,
    // over the divider too, so that it shows whole (the square above the divider draws the rest).
    // Most band frames change the halo away from the badge, and leave it unpainted.
    const QRectF badge = IdentityView::badgeRect(m_glyph->centre());
    if (event->region().intersects(badge.toAlignedRect().adjusted(-1, -1, 1, 1))) {
        painter.setClipRect(band);
        BrandBadge::paint(painter, badge, m_brand, m_device.category,
                          m_brand ? BrandLogoStore::shared().image(*m_brand) : std::nullopt, scheme);
    }
    // Beneath the scrolling content, a frame of the band repaints everything down to the backdrop: it
    // is repainted once what it shows differs visibly from the frame on screen, not at every frame.
    const int shown = PowerPulseView::frameFor(pulse, IdentityView::glyphSize, strength);
    const BandLooks::Key key{band,     m_glyph->centre(),   watts, m_device.category,
                             strength, devicePixelRatioF(), scheme};
    m_bandPulse.scheduleNextFrame(band, [this, key, shown, watts, strength](double at) {
        const int due =
            PowerPulseView::frameFor(PowerPulseView::pulse(at, watts), IdentityView::glyphSize, strength);
        if (due == shown || !QVPaint::differVisibly(bandLook(key, due), bandLook(key, shown)))
            return shown;
        return due;
    });
}

const QImage &DeviceDetailView::bandLook(const BandLooks::Key &key, int frame)
{
    using DeviceDetailSections::IdentityView;
    if (m_bandLooks.key != key) {
        m_bandLooks.key = key;
        m_bandLooks.looks =
            QList<QImage>(PowerPulseView::frameCount(IdentityView::glyphSize, key.strength), QImage());
    }
    QImage &look = m_bandLooks.looks[std::clamp(frame, 0, int(m_bandLooks.looks.size()) - 1)];
    if (look.isNull()) {
        look = QImage((QSizeF(key.band.size()) * key.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        look.setDevicePixelRatio(key.dpr);
        look.fill(Qt::transparent);
        QPainter painter(&look);
        painter.translate(-key.band.topLeft());
        const double last = PowerPulseView::frameCount(IdentityView::glyphSize, key.strength) - 1;
        PowerPulseView::paintFrame(painter, key.centre, key.category, key.watts, IdentityView::glyphSize,
                                   frame / last, key.strength, key.scheme, &m_bandFrames);
    }
    return look;
}
