#include "views/devices/DeviceDetailSections.h"

// The sections made of rows and chips: network identity, services, the reasons and the footnote.

#include "design/ControlFrame.h"
#include "design/FittingLabel.h"
#include "design/PowerPalette.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "design/SymbolView.h"
#include "model/SafeText.h"
#include "views/devices/DetailWidgets.h"
#include "views/devices/DeviceDetailSectionParts.h"
#include "views/devices/DeviceTexts.h"
#include "views/devices/FlowLayout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace DeviceDetailSectionParts;

namespace DeviceDetailSections {

// --- Network identity ---------------------------------------------------------------------------

namespace {

QWidget *rowDivider()
{
    return new PaintedBox(0.7, [](QPainter &p, const QRectF &r, QVColorScheme s) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 0.7), QVTheme::surface(0.045, 1).resolve(s));
    });
}

// Both rows' buttons show the same symbol and tool tip; a screen reader, which hears them one after the
// other without the rows beside them, gets the card's own words for what each copies.
SymbolButton *copyButton(const QString &objectName, const QString &value, const QString &spokenName)
{
    auto *button = new SymbolButton(QStringLiteral("doc.on.doc"), 8, QVTheme::textTertiary, QSizeF(2, 1));
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::TabFocus);
    QVPlainText::setToolTip(button, QStringLiteral("Copier"));
    button->setAccessibleName(spokenName);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [value] { DeviceTexts::copyToClipboard(value); });
    return button;
}

// Label, spacer, value shortened in the middle, optional copy button.
QWidget *detailRow(const QString &name, QWidget *labelPart, const QString &value, bool monospaced,
                   QWidget *copy, bool outsideName = false)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(8);
    layout->addWidget(labelPart);
    layout->addStretch(1);
    auto *shown =
        new FittingLabel(value, monospaced ? mono(10.5, Weight::medium) : rounded(10.5, Weight::medium),
                         QVTheme::textSecondary, nullptr, Qt::ElideMiddle);
    shown->setObjectName(name + QStringLiteral("Value"));
    if (outsideName)
        shown->setText(text::Outside(value));
    layout->addWidget(shown, 0, Qt::AlignVCenter);
    if (copy)
        layout->addWidget(copy, 0, Qt::AlignVCenter);
    return row;
}

QWidget *rowLabel(const QString &text)
{
    auto *l = label(text, rounded(10, Weight::medium), QVTheme::textTertiary);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

} // namespace

QWidget *networkSection(const Texts &t, const Device &device)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("detailNetworkSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(new SectionLabel(QStringLiteral("Identité réseau"), QStringLiteral("network")));

    auto *card = new ControlFrame({14, 0.8, QVTheme::sunken(0.16, std::nullopt), QVTheme::surface(0.05, 1)});
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 0, 12, 0);
    rows->setSpacing(0);
    rows->addWidget(detailRow(QStringLiteral("detailAddressRow"), rowLabel(QStringLiteral("Adresse IP")),
                              device.host.ipAddress, true,
                              copyButton(QStringLiteral("copyIPAddressButton"), device.host.ipAddress,
                                         QStringLiteral("Copier l'adresse IP"))));
    rows->addWidget(rowDivider());
    {
        auto *labelPart = new QWidget;
        auto *h = new QHBoxLayout(labelPart);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        h->addWidget(rowLabel(QStringLiteral("Adresse MAC")));
        if (t.hasMacAddress) {
            auto *badge = new FittingLabel(QStringLiteral("AUTO"), rounded(6.3, Weight::bold), QVTheme::mint);
            badge->setCapsule({QVTheme::mint.withOpacity(0.1), 3, 1});
            badge->setObjectName(QStringLiteral("detailMacAutoBadge"));
            h->addWidget(badge, 0, Qt::AlignVCenter);
        }
        rows->addWidget(detailRow(QStringLiteral("detailMacRow"), labelPart, t.macAddress, true,
                                  t.hasMacAddress ? copyButton(QStringLiteral("copyMACAddressButton"),
                                                               *device.host.macAddress,
                                                               QStringLiteral("Copier l'adresse MAC"))
                                                  : nullptr));
    }
    rows->addWidget(rowDivider());
    rows->addWidget(detailRow(QStringLiteral("detailHostnameRow"), rowLabel(QStringLiteral("Nom d'hôte")),
                              t.hostname, false, nullptr, true));
    rows->addWidget(rowDivider());
    rows->addWidget(detailRow(QStringLiteral("detailVendorRow"), rowLabel(QStringLiteral("Constructeur")),
                              t.vendor, false, nullptr));
    if (t.bonjourName) {
        rows->addWidget(rowDivider());
        rows->addWidget(detailRow(QStringLiteral("detailBonjourRow"), rowLabel(QStringLiteral("Nom Bonjour")),
                                  *t.bonjourName, false, nullptr, true));
    }
    layout->addWidget(card);

    const QFont noteFont = rounded(7.8, Weight::regular);
    auto *note = new PaintedBox(
        std::max(QFontMetricsF(noteFont).height(), QVSymbols::sizeFor(7).height()),
        [noteFont](QPainter &p, const QRectF &r, QVColorScheme s) {
            const QColor ink = QVTheme::textTertiary.resolve(s);
            const QSizeF size = QVSymbols::sizeFor(7);
            QVSymbols::draw(p,
                            QRectF(r.left(), r.center().y() - size.height() / 2, size.width(), size.height()),
                            QStringLiteral("antenna.radiowaves.left.and.right"), 7, ink);
            drawText(p,
                     QPointF(r.left() + size.width() + 4,
                             baselineIn(r.top(), r.height(), QFontMetricsF(noteFont))),
                     noteFont, ink, QStringLiteral("MAC lue automatiquement dans le cache ARP local."));
        });
    note->setObjectName(QStringLiteral("detailArpNote"));
    layout->addWidget(note);
    return section;
}

// --- Services -----------------------------------------------------------------------------------

QWidget *servicesSection(const Texts &t)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("detailServicesSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SectionLabel(QStringLiteral("Services détectés"),
                                       QStringLiteral("antenna.radiowaves.left.and.right")));
    header->addStretch(1);
    auto *badge =
        new FittingLabel(QString::number(t.serviceCount), rounded(8.5, Weight::bold), QVTheme::textTertiary);
    badge->setCapsule({QVTheme::surface(0.06, 1), 5, 2});
    badge->setObjectName(QStringLiteral("detailServiceCount"));
    header->addWidget(badge);
    layout->addLayout(header);

    if (t.services.isEmpty()) {
        auto *empty = label(QStringLiteral("Aucun service Bonjour résolu sur cet appareil."),
                            rounded(10, Weight::regular), QVTheme::textTertiary);
        empty->setObjectName(QStringLiteral("detailNoServices"));
        layout->addWidget(empty);
    } else {
        // Service types come from the network: each chip shows its name isolated, controls visible.
        QStringList shown;
        for (const QString &service : t.services)
            shown << text::isolatedName(text::Outside(service)).text();
        auto *chips = new FlowLayout(shown, QVTheme::cyan, 5, sectionWidth);
        chips->setObjectName(QStringLiteral("detailServiceChips"));
        layout->addWidget(chips);
    }

    if (!t.ports.isEmpty()) {
        // All probed ports do not fit one line of the panel: the row wraps like the chips.
        QList<FlowLayout::Item> items;
        items.append({QStringLiteral("PORTS"),
                      FlowLayout::ChipStyle{rounded(7.5, Weight::bold), 0, 2, QVTheme::textTertiary,
                                            std::nullopt, std::nullopt}});
        const FlowLayout::ChipStyle portStyle{
            mono(8.5, Weight::medium), 5, 2, QVTheme::textSecondary, QVTheme::surface(0.05, 1), std::nullopt};
        for (const QString &port : t.ports)
            items.append({port, portStyle});
        auto *ports = new FlowLayout(items, 5, sectionWidth);
        ports->setObjectName(QStringLiteral("detailPorts"));
        auto *holder = new QWidget;
        auto *h = new QVBoxLayout(holder);
        h->setContentsMargins(0, 2, 0, 0);
        h->addWidget(ports);
        layout->addWidget(holder);
    }
    return section;
}

// --- Rationale ----------------------------------------------------------------------------------

QWidget *rationaleSection(const Texts &t, double watts)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("detailRationaleSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(
        new SectionLabel(QStringLiteral("Pourquoi cette estimation ?"), QStringLiteral("sparkles")));

    auto *card = new ControlFrame({13, 0.8, QVTheme::sunken(0.15, std::nullopt), QVTheme::surface(0.045, 1)});
    card->setObjectName(QStringLiteral("detailReasons"));
    card->setMinimumHeight(22);
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(11, 11, 11, 11);
    lines->setSpacing(7);
    const QColor dotColour = PowerPalette::color(watts, 0.7);
    for (int i = 0; i < t.rationale.size(); ++i) {
        auto *line = new QHBoxLayout;
        line->setSpacing(7);
        auto *dot = new PaintedBox(8.5, [dotColour](QPainter &p, const QRectF &r, QVColorScheme) {
            p.setPen(Qt::NoPen);
            p.setBrush(dotColour);
            p.drawEllipse(QRectF(r.left(), r.top() + 5, 3.5, 3.5));
        });
        dot->setFixedWidth(4);
        line->addWidget(dot, 0, Qt::AlignTop);
        auto *text = label(t.rationale[i], rounded(9.5, Weight::regular), QVTheme::textSecondary);
        text->setObjectName(QStringLiteral("detailReason%1").arg(i));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        lines->addLayout(line);
    }
    layout->addWidget(card);
    return section;
}

QWidget *footer()
{
    const QFont f = rounded(8.5, Weight::regular);
    auto *box = new PaintedBox(
        std::max(QFontMetricsF(f).height(), QVSymbols::sizeFor(8.5).height()),
        [f](QPainter &p, const QRectF &r, QVColorScheme s) {
            const QColor ink = QVTheme::textTertiary.resolve(s);
            const QSizeF size = QVSymbols::sizeFor(8.5);
            QVSymbols::draw(p,
                            QRectF(r.left(), r.center().y() - size.height() / 2, size.width(), size.height()),
                            QStringLiteral("info.circle"), 8.5, ink);
            drawText(p,
                     QPointF(r.left() + size.width() + 5, baselineIn(r.top(), r.height(), QFontMetricsF(f))),
                     f, ink, QStringLiteral("Estimation statistique, non mesurée au compteur."));
        });
    box->setObjectName(QStringLiteral("detailFooterNote"));
    box->setAccessibleName(QStringLiteral("Estimation statistique, non mesurée au compteur."));
    return box;
}

} // namespace DeviceDetailSections
