#pragma once

#include "views/devices/DeviceDetailView.h"
#include "views/devices/PowerGlyphs.h"

#include <QWidget>

class QPainter;

// The pieces of the detail panel, each built from the panel's texts. Outside texts (names, host name,
// maker, Bonjour name, services, reasons) are plain-text labels or painted text, never rich text.
namespace DeviceDetailSections {

// Row 2 of the header: the pulsing glyph with the brand badge, the name (two lines at most), the
// category line, the brand and gateway lines.
class IdentityView : public QWidget {
    Q_OBJECT
public:
    IdentityView(const Device &device, const DeviceDetailView::Texts &texts, QWidget *parent = nullptr);

    // The name wrapped onto at most two lines, the second shortened when it does not fit.
    static QStringList nameLines(const QString &name, double width);
    static double heightFor(const DeviceDetailView::Texts &texts, double width);
    // Where the pulse glyph's centre lies in `rect`.
    static QPointF glyphCentre(const QRectF &rect, const DeviceDetailView::Texts &texts);
    // The brand badge over the pulse, for a glyph centred on `glyphCentre`.
    static QRectF badgeRect(const QPointF &glyphCentre);
    static constexpr double glyphSize = 48;
    // Everything but the pulse, which overflows this view and is painted by the panel beneath it.
    static void paint(QPainter &painter, const QRectF &rect, const Device &device,
                      const DeviceDetailView::Texts &texts, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    Device m_device;
    DeviceDetailView::Texts m_texts;
};

// The power card: headline, range, three tiles and the confidence gauge.
QWidget *powerSection(const DeviceDetailView::Texts &texts, const Device &device);
double powerSectionHeight();
void paintPowerSection(QPainter &painter, const QRectF &rect, const DeviceDetailView::Texts &texts,
                       QVColorScheme scheme);

// "Consommation estimée": three tinted tiles and the 365-day projection.
QWidget *energySection(const DeviceDetailView::Texts &texts);
double energySectionHeight();
void paintEnergySection(QPainter &painter, const QRectF &rect, const DeviceDetailView::Texts &texts,
                        QVColorScheme scheme);

// "Identité réseau": address, hardware address, host name, maker and Bonjour name, with copy buttons.
QWidget *networkSection(const DeviceDetailView::Texts &texts, const Device &device);
// "Services détectés": the count, the service chips (or the empty sentence) and the wrapping ports row.
QWidget *servicesSection(const DeviceDetailView::Texts &texts);
// "Pourquoi cette estimation ?": one bullet per reason.
QWidget *rationaleSection(const DeviceDetailView::Texts &texts, double watts);
// The footnote of the bottom strip.
QWidget *footer();

} // namespace DeviceDetailSections
