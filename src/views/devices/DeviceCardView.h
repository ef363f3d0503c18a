#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVKeptPicture.h"
#include "model/BrandCatalog.h"
#include "model/Device.h"
#include "model/SafeText.h"
#include "views/devices/PowerGlyphs.h"

class QVHoverWatch;

#include <QPixmap>
#include <QWidget>

#include <optional>

class QMenu;
class QVUnderlay;
class QPainter;

// One device as a card of the device grid: the pulsing power glyph with the brand badge, name,
// category, addresses and maker, a confidence badge, the average power in large figures with the
// energy of 30 days and the monthly cost, a power bar, and the active and standby draw with the
// number of Bonjour service types. A click anywhere on the card, or "Ouvrir la fiche" in its context
// menu, asks the owner to open the device's panel (`selectRequested`); "Renommer…" asks it to rename
// (`renameRequested`). The card keeps only its hover state and changes nothing itself.
//
// The widget's rectangle is the card's cell. The card is drawn slightly inside it at rest and fills
// it when hovered (the 1.008 hover scale), and its soft shadow is painted outside the cell, into the
// parent, by a graphics effect.
class DeviceCardView : public QWidget {
    Q_OBJECT
public:
    DeviceCardView(const Device &device, double monthlyCost, bool isSelected, QWidget *parent = nullptr);

    // The grid rebuilds the card's value on every change; the hover state survives.
    void setDevice(const Device &device, double monthlyCost);
    void setSelected(bool selected);
    const Device &device() const { return m_device; }
    double monthlyCost() const { return m_monthlyCost; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    // How far the selected look has come, 0 (plain) … 1 (selected): a change of selection springs
    // (response 0.35 s, damping 0.84); a new card starts where its selection is.
    double selectionAmount() const;
    // How far the hover has grown the card, 0…1 (follows the hover transition).
    double hoverAmount() const;

    // How far the card has come in, 0 (gone) … 1 (in): an entering or leaving card is drawn faded and
    // scaled about its centre from 0.97.
    void setPresence(double presence);
    double presence() const { return m_presence; }
    // The card's shadow while it rests (fully present, no hover or selection moving), kept as one picture
    // of the card's rectangle grown by the shadow's margins, with where its top-left corner sits in the
    // card's coordinates: the layer beneath the cards copies it for every frame that crosses it.
    // Nothing while the card moves.
    struct KeptShadow {
        QPixmap picture;
        QPoint offset;
    };
    std::optional<KeptShadow> restingShadow(QVColorScheme scheme);
    static QRectF presentedRect(const QRectF &card, double presence);

    // Whether something else covers the card wholly: its pulse then stands still, and the card lets
    // its kept pictures go (over 2 MB at scale 2), painting directly whatever Qt asks of it meanwhile.
    void setPulseHidden(bool hidden);
    // The part of the card that something opaque above it hides (card coordinates): its pulse frames
    // repaint only what shows of the glyph, and a glyph hidden whole stands still.
    void setCoveredArea(const QRegion &covered) { m_pulse.setHiddenArea(covered); }
    bool isPulseHidden() const { return !m_pulse.isActive(); }

    // Leaves the shadow to the parent, which paints every card's shadow beneath the cards (see
    // paintShadow). A graphics effect would re-render the whole card for every pulse frame of its glyph.
    void setShadowPaintedByParent(bool byParent);

    // Everything the card shows, worked out from its inputs.
    struct Content {
        QString name;
        DeviceCategory category;
        QString categoryName; // short label
        QString ipAddress;
        QString hardware; // the hardware address, or "MAC en cours de détection"
        std::optional<QString> vendor;
        double confidence = 0;
        QString confidenceText; // "95 %", or "—" when unknown
        QVColor confidenceColour;
        double watts = 0;                // average
        QString wattsText;               // "35"
        QString energyText;              // "25,43 kWh" (30 days)
        QString costText;                // "6,36 € / mois"
        QString activeText;              // "Actif 54 W"
        QString standbyText;             // "veille 0,5 W"
        std::optional<int> serviceCount; // only with at least one service type
        std::optional<Brand> brand;
        QString accessibleName;

        QString categoryLine() const; // "TV · 192.168.1.24"
        QString hardwareLine() const; // "8C:77:12:AA:10:01 · Samsung"
    };
    static Content contentFor(const Device &device, double monthlyCost);
    const Content &content() const { return m_content; }

    // Width of the power bar's fill: full from 120 W, never under 6 points.
    static double barFillWidth(double watts, double barWidth);

    // Where things sit in a card rectangle.
    struct Layout {
        QRectF card;
        QRectF content;
        QPointF glyphCentre;
        QRectF glyphArea; // everything the pulse paints (repainted on its own)
        QRectF badge;     // brand badge
        QRectF confidenceBadge;
        QRectF textColumn; // name, category and hardware lines
        // The category and hardware lines: the header's confidence badge stands beside the name alone,
        // so the lines below it run on beneath it to the content's edge.
        QRectF detailLines;
        QRectF bar;
    };
    static Layout layoutFor(const QRectF &card, const Content &content);

    // The category line as it fits a text column `width` wide. The address is what tells devices
    // apart, so it stays whole: the category's name gives way first (cut with "…", then left out
    // with its separator), and the address is cut only when it alone is wider than the column.
    struct CategoryLine {
        QString name; // empty when left out
        QString address;
        double width = 0; // symbol, texts and gaps
    };
    static CategoryLine categoryLineFor(const Content &content, double width);
    // The name as the card paints it in a text column `width` wide: one line, controls visible, cut
    // with "…", isolated from the rest of the card.
    static text::Fitted shownName(const Content &content, double width);

    // The card rectangle inside a cell: 1/1.008 of it at rest, the whole cell when hovered.
    static QRectF cardRect(const QRectF &cell, double hover);
    // How far the shadow reaches outside the cell.
    static QMarginsF shadowMargins();

    struct State {
        double hover = 0;    // 0 … 1
        double selected = 0; // 0 plain … 1 selected (in between, and past, while the selection springs)
        double pulse = 0.5;  // the glyph's pulse value p
        double strength = 1; // the glyph's swing
    };
    // The card without its shadow, in `card`.
    static void paint(QPainter &painter, const QRectF &card, const Content &content, const State &state,
                      QVColorScheme scheme);
    // The two halves of `paint`, below and above the pulse glyph.
    static void paintBackground(QPainter &painter, const QRectF &card, const Content &content,
                                const State &state, QVColorScheme scheme);
    static void paintForeground(QPainter &painter, const QRectF &card, const Content &content,
                                const State &state, QVColorScheme scheme);
    // The card's shadow for `card`.
    // `selected` 0 … 1: the plain shadow gives way to the selected one.
    static void paintShadow(QPainter &painter, const QRectF &card, const Content &content, double selected,
                            QVColorScheme scheme);

    // The context menu: "Renommer…", "Copier l'adresse IP", "Copier l'adresse MAC" (only with a hardware
    // address) and "Ouvrir la fiche", with dividers. The caller owns the menu.
    QMenu *createContextMenu(QWidget *parent);

    static QString toolTipText() { return QStringLiteral("Cliquer pour ouvrir la fiche énergétique"); }

signals:
    void selectRequested(const QString &deviceID);
    void renameRequested(const QString &deviceID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The pulse glyph's size, shared by the layout and the widget's frames.
    static constexpr double glyphSize = 40;
    static constexpr double cardCornerRadius = 21;

    void updateShadow();
    void setHovered(bool hovered);
    QRectF currentCard() const;
    // The card at rest, kept with the layout it was drawn from: `under` holds the whole card but its
    // glyph's square, and there only what lies below the glyph; `over` holds what lies above the glyph
    // in that square alone. A pulse frame copies their square around the glyph, and a repaint of the
    // whole card (the backdrop drifting beneath it) copies them whole, so neither lays out or draws
    // the card's text and frame again until the card itself changes. The shadow, the same for every
    // card of one size and look, is one picture shared by such cards.
    struct RestingPictures {
        struct Key {
            QSize size;
            double selected = 0;
            double hover = 0;
            double dpr = 0;
            QVColorScheme scheme = QVColorScheme::light;
            bool operator==(const Key &) const = default;
        };
        std::optional<Key> key; // none until drawn, and after the content changes
        Layout layout;
        QPixmap under;
        QPixmap over;
        QRectF overArea; // where `over` lies: the glyph's square, on whole device pixels
        struct ShadowKey {
            Key card;
            QRgb selectedColour = 0; // the selected shadow's colour, from the card's power
            bool operator==(const ShadowKey &) const = default;
        };
        std::optional<ShadowKey> shadowKey;
        QPixmap shadow;
    };
    const RestingPictures &restingPictures(const State &state, QVColorScheme scheme);
    // The state to draw now (the pulse at the shared clock's time while it moves).
    State stateForPaint();
    // Fully in, neither hover nor selection moving: drawn from the resting pictures.
    bool isResting() const;
    // What the resting pictures depend on, as the card stands now.
    RestingPictures::Key restingKey(QVColorScheme scheme) const;
    void paintResting(QPainter &painter, const RestingPictures &pictures, const State &state,
                      QVColorScheme scheme);
    void scheduleNextPulse(const QRect &glyphArea, double strength);

    Device m_device;
    double m_monthlyCost;
    bool m_selected;
    bool m_hovered = false;
    // Ends the hover when Qt loses the card's leave.
    QVHoverWatch *m_hoverWatch = nullptr;
    bool m_shadowByParent = false;
    bool m_pressed = false;
    Content m_content;
    QVTransition m_hover{0.0};
    QVTransition m_selection;
    PulseDriver m_pulse;
    RestingPictures m_resting;
    PulseFrames m_pulseFrames;
    QVUnderlay *m_underlay = nullptr;
    bool m_outOfSight = false;
    double m_presence = 1.0;
};
