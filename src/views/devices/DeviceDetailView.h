#pragma once

#include "design/QVColor.h"
#include "design/QVKeptPicture.h"
#include "model/BrandCatalog.h"
#include "model/Device.h"
#include "views/devices/PowerGlyphs.h"

#include <QRegion>
#include <QWidget>

#include <optional>

class GlassIconButton;
class QScrollArea;
class QVBoxLayout;

// The energy sheet of one device: a floating panel 392 points wide with a fixed header (who the device
// is), a scrolling column (what it draws and costs, its network identity, services and open ports, the
// reasons behind the estimate) and a fixed footnote strip. The owner passes the device and its costs
// and reacts to `renameRequested` and `closeRequested`; the panel keeps no state and changes nothing.
// Escape is not bound here: the window's "Fermer la fiche" action owns it.
//
// The widget's rectangle is the panel. Its fill is opaque, so nothing behind it reads through, and a
// mask cuts it and its children to the rounded corners. Its deep shadow falls outside that rectangle:
// the host paints it (`paintShadow`) beneath the panel.
class DeviceDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 392;
    static constexpr double cornerRadius = 26;

    DeviceDetailView(const Device &device, double monthlyCost, double annualCost, QWidget *parent = nullptr);

    // Rebuilds the content for a new device or new costs (after a rescan, a rename, a tariff change).
    // The same device keeps its scroll position.
    void setDevice(const Device &device, double monthlyCost, double annualCost);
    const Device &device() const { return m_device; }

    // Every text the panel shows, worked out from its inputs.
    struct Texts {
        QString name;
        bool showsCustomNameMark = false;
        QString categoryName;
        QString ipAddress;
        std::optional<QString> brandLine; // the brand's name upper-cased
        bool showsGatewayLine = false;    // "PASSERELLE DU RÉSEAU"
        QString headlineWatts;            // "35"
        QString range;                    // "Fourchette 29 – 41 W"
        QString activeTile;               // "54 W"
        QString standbyTile;
        QString dutyCycleTile; // "62 %"
        double confidence = 0;
        QString confidenceText; // "95 %", or "—"
        QVColor confidenceColour;
        QString monthlyEnergyTile; // "25,43 kWh"
        QString monthlyCostTile;   // "6,36 €"
        QString annualCostTile;    // "77 €"
        QString projection;        // "Projection sur 365 jours · 309,45 kWh"
        QString macAddress;        // or "Non disponible"
        bool hasMacAddress = false;
        QString hostname;                   // or "—" when absent
        QString vendor;                     // or "Non identifié"
        std::optional<QString> bonjourName; // only when it differs from the shown name
        QStringList services;               // chip texts in order of the raw types
        int serviceCount = 0;
        QStringList ports; // ascending, without grouping
        QStringList rationale;
    };
    static Texts textsFor(const Device &device, double monthlyCost, double annualCost);

    static void paintPanel(QPainter &painter, const QRectF &panel, double footerHeight, double watts,
                           QVColorScheme scheme);
    static QMarginsF shadowMargins();
    static void paintShadow(QPainter &painter, const QRectF &panel, QVColorScheme scheme);
    // What of a panel of `size` is shown: its rounded rectangle, one pixel wider all round so that the
    // antialiased rim stays whole (a region has no partial pixels).
    static QRegion cornerMask(const QSize &size);

    // The square the header glyph's frames repaint, its part below the divider included.
    QRect glyphSquare() const;

signals:
    void renameRequested(const QString &deviceID);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class GlyphSpot;
    // The panel's fill (and divider) as last drawn, kept as one picture: the panel's own repaints copy
    // it, and so does the header's glyph for the square it stands on.
    struct FillKey {
        QSize size;
        int footer = 0;
        QRect divider;
        double watts = 0;
        double dpr = 0;
        QVColorScheme scheme = QVColorScheme::light;
        bool operator==(const FillKey &) const = default;
    };
    const QPixmap &keptFill(QVColorScheme scheme);
    // Puts the glyph's square where the header's identity row wants the glyph.
    void placeGlyph();
    void rebuild();
    void scrollTo(int position);

    Device m_device;
    double m_monthlyCost;
    double m_annualCost;
    QVBoxLayout *m_layout;
    QWidget *m_header = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_identity = nullptr;
    Texts m_texts;
    std::optional<Brand> m_brand; // the device's, looked up once per rebuild rather than at every frame
    QVKeptPicture<FillKey> m_fill;
    GlyphSpot *m_glyph;
    // The header glyph's frames below the divider, which the panel paints (see GlyphSpot).
    PulseDriver m_bandPulse{this};
    PulseFrames m_bandFrames;
    // What each frame shows in the band, kept to tell which frames differ there visibly: the halo's
    // faint edge changes by a level or so from one frame to the next.
    struct BandLooks {
        struct Key {
            QRect band;
            QPointF centre;
            double watts = 0;
            DeviceCategory category;
            double strength = 0;
            double dpr = 0;
            QVColorScheme scheme = QVColorScheme::light;
            bool operator==(const Key &) const = default;
        };
        std::optional<Key> key;
        QList<QImage> looks;
    };
    const QImage &bandLook(const BandLooks::Key &key, int frame);
    BandLooks m_bandLooks;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_footer = nullptr;
};
