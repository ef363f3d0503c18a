#include "views/main/WiFiNetworkRow.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "model/SafeText.h"
#include "views/main/WiFiSignalBars.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double sideMargin = 7;
constexpr double columnSpacing = 9;
constexpr double nameSpacing = 5;
constexpr double badgePaddingH = 4;
constexpr double badgePaddingV = 1.5;
const QString badgeText = QStringLiteral("CONNECTÉ");
constexpr double warningSize = 8;

QFont nameFont()
{
    return QVFonts::font(10.8, QVFonts::Weight::semibold, QVFonts::Design::rounded);
}
QFont qualityFont()
{
    return QVFonts::font(7.8, QVFonts::Weight::regular, QVFonts::Design::rounded);
}
QFont badgeFont()
{
    return QVFonts::font(6.6, QVFonts::Weight::bold, QVFonts::Design::rounded);
}

} // namespace

WiFiNetworkRow::WiFiNetworkRow(const WiFiNetworkEntry &network, bool isCurrent, bool isSelected,
                               QWidget *parent)
    : QVSelectableRow(parent), m_state{network, isCurrent, isSelected, 0, QString()}
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text::shownOnOneLine(text::Outside(network.ssid)).text());
    QVFocusRing::follow(this);
}

QString WiFiNetworkRow::spokenDetails(const WiFiNetworkEntry &network, bool isCurrent, const QString &warning)
{
    QString details = QVAccessible::spokenMeasures(qualityLine(network));
    if (network.isSecure)
        details += QStringLiteral(" · sécurisé");
    if (isCurrent)
        details += QStringLiteral(" · connecté");
    // A name that can imitate another is said to be one before anything else about it.
    return warning.isEmpty() ? details : warning + QStringLiteral(" ") + details;
}

void WiFiNetworkRow::setFlags(bool isCurrent, bool isSelected)
{
    if (isCurrent == m_state.isCurrent && isSelected == m_state.isSelected)
        return;
    const bool selectionChanged = isSelected != m_state.isSelected;
    m_state.isCurrent = isCurrent;
    m_state.isSelected = isSelected;
    if (selectionChanged && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void WiFiNetworkRow::setNetwork(const WiFiNetworkEntry &network)
{
    if (network == m_state.network)
        return;
    m_state.network = network;
    setAccessibleName(text::shownOnOneLine(text::Outside(network.ssid)).text());
    update();
}

void WiFiNetworkRow::setWarning(const QString &warning)
{
    if (warning == m_state.warning)
        return;
    m_state.warning = warning;
    setAccessibleDescription(warning);
    update();
}

QString WiFiNetworkRow::qualityLine(const WiFiNetworkEntry &network)
{
    QString line = wifisignal::rowWord(network.rssi) + QStringLiteral(" · ") + QString::number(network.rssi) +
                   QStringLiteral(" dBm");
    if (!network.channelLabel.isEmpty())
        line += QStringLiteral(" · ") + network.channelLabel;
    return line;
}

WiFiNetworkRow::Geometry WiFiNetworkRow::layout(const QRectF &rect, const State &state)
{
    Geometry g;
    const double midY = rect.center().y();
    double x = rect.left() + sideMargin;
    g.bars = QRectF(QPointF(x, midY - WiFiSignalBars::frameSize.height() / 2), WiFiSignalBars::frameSize);
    x += WiFiSignalBars::frameSize.width() + columnSpacing;

    // Trailing mark: a 10 pt check mark when current, a 7 pt chevron otherwise.
    const QSizeF trailing = QVSymbols::sizeFor(state.isCurrent ? 10 : 7);
    g.trailing =
        QRectF(QPointF(rect.right() - sideMargin - trailing.width(), midY - trailing.height() / 2), trailing);
    const double textRight = g.trailing.left() - 4; // the spacer of at least 4

    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF qualityMetrics(qualityFont());
    const double lineGap = 1;
    const double blockHeight = nameMetrics.height() + lineGap + qualityMetrics.height();
    const double nameTop = midY - blockHeight / 2;

    // The lock and the badge keep their room; the name gets what is left.
    const QSizeF lock = state.network.isSecure ? QVSymbols::sizeFor(6.8) : QSizeF();
    const QSizeF warning = !state.warning.isEmpty() ? QVSymbols::sizeFor(warningSize) : QSizeF();
    QSizeF badge;
    if (state.isCurrent) {
        const QFontMetricsF badgeMetrics(badgeFont());
        badge = QSizeF(badgeMetrics.horizontalAdvance(badgeText) + 2 * badgePaddingH,
                       badgeMetrics.height() + 2 * badgePaddingV);
    }
    double extras = 0;
    if (!warning.isEmpty())
        extras += nameSpacing + warning.width();
    if (!lock.isEmpty())
        extras += nameSpacing + lock.width();
    if (!badge.isEmpty())
        extras += nameSpacing + badge.width();
    const double nameRoom = std::max(0.0, textRight - x - extras);
    // One line, controls made visible, and isolated so a right-to-left or hostile name cannot pull
    // the lock and the badge around it.
    g.shownName =
        QVPlainText::fittedName(text::Outside(state.network.ssid), nameMetrics, nameRoom, Qt::ElideMiddle);
    const double nameWidth = std::min(nameRoom, nameMetrics.horizontalAdvance(g.shownName.text()));
    g.name = QRectF(x, nameTop, nameWidth, nameMetrics.height());
    double after = g.name.right();
    const double nameMid = g.name.center().y();
    if (!warning.isEmpty()) {
        g.warning = QRectF(QPointF(after + nameSpacing, nameMid - warning.height() / 2), warning);
        after = g.warning.right();
    }
    if (!lock.isEmpty()) {
        g.lock = QRectF(QPointF(after + nameSpacing, nameMid - lock.height() / 2), lock);
        after = g.lock.right();
    }
    if (!badge.isEmpty())
        g.badge = QRectF(QPointF(after + nameSpacing, nameMid - badge.height() / 2), badge);
    g.quality = QRectF(x, g.name.bottom() + lineGap, std::max(0.0, textRight - x), qualityMetrics.height());
    return g;
}

void WiFiNetworkRow::paint(QPainter &painter, const QRectF &rect, const State &state, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Background: selection wins over hover.
    const QPainterPath shape = QVPaint::roundedRect(rect, 8);
    if (state.isSelected) {
        painter.fillPath(shape, QVTheme::cyan.withOpacity(0.09).resolve(scheme));
        QVPaint::strokeInside(painter, rect, 8, 0.8, QVTheme::cyan.withOpacity(0.3).resolve(scheme));
    } else {
        painter.fillPath(shape, QVTheme::surface(0.032 + (0.075 - 0.032) * state.hover, 1).resolve(scheme));
        if (state.hover > 0)
            QVPaint::strokeInside(painter, rect, 8, 0.8,
                                  QVTheme::surface(0.08 * state.hover, 1).resolve(scheme));
    }

    const Geometry g = layout(rect, state);
    WiFiSignalBars::paint(painter, g.bars.topLeft(), wifisignal::level(state.network.rssi), state.isCurrent,
                          scheme);

    painter.setFont(nameFont());
    painter.setPen(QVTheme::textPrimary.resolve(scheme));
    QVPlainText::draw(painter, g.name.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter, g.shownName);
    if (!g.warning.isEmpty())
        QVSymbols::draw(painter, g.warning, QStringLiteral("exclamationmark.triangle.fill"), warningSize,
                        QVTheme::amber.resolve(scheme));
    if (!g.lock.isEmpty())
        QVSymbols::draw(painter, g.lock, QStringLiteral("lock.fill"), 6.8,
                        QVTheme::textTertiary.resolve(scheme));
    if (!g.badge.isEmpty()) {
        painter.fillPath(QVPaint::capsule(g.badge), QVTheme::mint.withOpacity(0.1).resolve(scheme));
        painter.setFont(badgeFont());
        painter.setPen(QVTheme::mint.resolve(scheme));
        painter.drawText(g.badge, Qt::AlignCenter, badgeText);
    }
    painter.setFont(qualityFont());
    painter.setPen(QVTheme::textTertiary.resolve(scheme));
    painter.drawText(g.quality, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(qualityFont())
                         .elidedText(qualityLine(state.network), Qt::ElideRight, g.quality.width()));

    if (state.isCurrent) {
        QVSymbols::draw(painter, g.trailing, QStringLiteral("checkmark.circle.fill"), 10,
                        QVTheme::mint.resolve(scheme));
    } else {
        QVSymbols::draw(painter, g.trailing, QStringLiteral("chevron.right"), 7,
                        QVTheme::textTertiary.withOpacity(0.5 + 0.5 * state.hover).resolve(scheme));
    }
    painter.restore();
}

void WiFiNetworkRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    State state = m_state;
    state.hover = m_hover.value();
    paint(painter, QRectF(rect()), state, QVAppearance::schemeOf(this));
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), 8);
    if (m_hover.isRunning())
        QVClock::instance().requestFrame(this);
}

void WiFiNetworkRow::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void WiFiNetworkRow::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void WiFiNetworkRow::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover.setTarget(hovered ? 1.0 : 0.0, QVTransition::Curve::easeOut, 0.12);
    update();
}
