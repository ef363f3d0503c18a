#include "views/main/WiFiPillView.h"

#include "design/QVAccessible.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"

#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "state/WiFiControl.h"
#include "views/main/PopoverFrame.h"
#include "views/main/PopoverParts.h"
#include "views/main/WiFiMenuView.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double paddingH = 10;
constexpr double spacing = 6;
constexpr double trailingSide = 9;

QFont nameFont()
{
    return QVFonts::font(9.5, QVFonts::Weight::medium, QVFonts::Design::rounded);
}

enum class PillCase { noInterface, off, named, authorised, hidden };

PillCase pillCase(const WiFiControl &wifi)
{
    if (!wifi.hasWiFiInterface())
        return PillCase::noInterface;
    if (!wifi.isPoweredOn())
        return PillCase::off;
    if (wifi.currentSSID() && !wifi.currentSSID()->isEmpty())
        return PillCase::named;
    if (isAuthorized(wifi.locationStatus()))
        return PillCase::authorised;
    return PillCase::hidden;
}

} // namespace

WiFiPillView::WiFiPillView(WiFiControl &wifi, QWidget *parent) : QAbstractButton(parent), m_wifi(wifi)
{
    setObjectName(QStringLiteral("wifiPill"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Changer de réseau Wi-Fi"));
    setFixedHeight(int(pillHeight));
    setFocusPolicy(Qt::TabFocus);
    QVAccessible::install();
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    // Screen readers get the name as drawn, its controls shown, never the raw network name.
    connect(&m_wifi, &WiFiControl::changed, this, [this] {
        setAccessibleName(stateOf(m_wifi).name);
        updateGeometry();
        update();
    });
    setAccessibleName(stateOf(m_wifi).name);
    connect(this, &QAbstractButton::clicked, this, &WiFiPillView::togglePopover);
}

QString WiFiPillView::wifiSymbol(const WiFiControl &wifi)
{
    switch (pillCase(wifi)) {
    case PillCase::noInterface:
    case PillCase::off:
        return QStringLiteral("wifi.slash");
    case PillCase::named:
    case PillCase::authorised:
        return QStringLiteral("wifi");
    case PillCase::hidden:
        break;
    }
    return QStringLiteral("wifi.exclamationmark");
}

QVColor WiFiPillView::wifiTint(const WiFiControl &wifi)
{
    switch (pillCase(wifi)) {
    case PillCase::noInterface:
    case PillCase::off:
        return QVTheme::coral;
    case PillCase::named:
        return QVTheme::mint;
    case PillCase::authorised:
        return QVTheme::textSecondary;
    case PillCase::hidden:
        break;
    }
    return QVTheme::amber;
}

WiFiPillView::State WiFiPillView::stateOf(const WiFiControl &wifi)
{
    State state{wifiSymbol(wifi), wifiTint(wifi), wifi.displayName(), wifi.isScanning()};
    if (pillCase(wifi) == PillCase::named) {
        state.network = text::Outside(*wifi.currentSSID());
        state.name = text::shownOnOneLine(state.network).text();
    }
    return state;
}

QString WiFiPillView::shownName(const State &state, double width)
{
    const QFontMetricsF metrics(nameFont());
    width = std::min(width, nameMaxWidth);
    if (!state.network.isEmpty())
        return QVPlainText::fittedName(state.network, metrics, width, Qt::ElideMiddle).text();
    return metrics.elidedText(state.name, Qt::ElideMiddle, width);
}

QSizeF WiFiPillView::pillSize(const State &state)
{
    const double symbol = QVSymbols::sizeFor(9).width();
    const double name = std::min(nameMaxWidth, QFontMetricsF(nameFont()).horizontalAdvance(shownName(state)));
    return QSizeF(std::ceil(paddingH + symbol + spacing + name + spacing + trailingSide + paddingH),
                  pillHeight);
}

QSize WiFiPillView::sizeHint() const
{
    return pillSize(stateOf(m_wifi)).toSize();
}

void WiFiPillView::paint(QPainter &painter, const QRectF &capsule, const State &state, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QVPaint::glassMaterial(painter, QVPaint::capsule(capsule), false, scheme);
    QVPaint::strokeInside(painter, capsule, -1, 0.8, QVTheme::controlStroke.resolve(scheme));

    const double midY = capsule.center().y();
    double x = capsule.left() + paddingH;
    const QSizeF symbol = QVSymbols::sizeFor(9);
    QVSymbols::draw(painter, QRectF(QPointF(x, midY - symbol.height() / 2), symbol), state.symbol, 9,
                    state.tint.resolve(scheme));
    x += symbol.width() + spacing;

    const QString name = shownName(state);
    const double room = std::max(0.0, capsule.right() - paddingH - trailingSide - spacing - x);
    const double nameWidth =
        std::min({nameMaxWidth, room, QFontMetricsF(nameFont()).horizontalAdvance(name) + 1});
    painter.setFont(nameFont());
    painter.setPen(QVTheme::textSecondary.resolve(scheme));
    const QRectF nameBox(x, capsule.top(), nameWidth, capsule.height());
    if (!state.network.isEmpty())
        QVPlainText::draw(
            painter, nameBox, Qt::AlignVCenter | Qt::AlignLeft,
            QVPlainText::fittedName(state.network, QFontMetricsF(nameFont()), nameWidth, Qt::ElideMiddle));
    else
        painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(nameFont()).elidedText(state.name, Qt::ElideMiddle, nameWidth));
    x += nameWidth + spacing;

    const QRectF trailing(x, midY - trailingSide / 2, trailingSide, trailingSide);
    if (state.isScanning) {
        // The mini spinner scaled to 0.58 in its 9 × 9 frame.
        const double side = 12 * 0.58;
        ActivitySpinner::paint(
            painter, QRectF(trailing.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
            ActivitySpinner::turnAt(QVClock::instance().nowMs()), QVTheme::textTertiary.resolve(scheme));
    } else {
        QVSymbols::draw(painter, trailing, QStringLiteral("chevron.down"), 7,
                        QVTheme::textTertiary.resolve(scheme));
    }
    painter.restore();
}

void WiFiPillView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const State state = stateOf(m_wifi);
    paint(painter, QRectF(rect()), state, QVAppearance::schemeOf(this));
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
    if (state.isScanning)
        QVClock::instance().requestFrame(this);
}

bool WiFiPillView::hitButton(const QPoint &pos) const
{
    return QVPaint::capsule(QRectF(rect())).contains(QPointF(pos));
}

void WiFiPillView::togglePopover()
{
    // A closed popover deletes itself a moment later: until then it is no longer open.
    if (m_popover && m_popover->isVisible()) {
        m_popover->close();
        return;
    }
    auto *frame = new PopoverFrame(new WiFiMenuView(m_wifi), window());
    frame->setAccessibleName(QStringLiteral("Wi-Fi"));
    frame->setObjectName(QStringLiteral("wifiPopover"));
    m_popover = frame;
    frame->popUnder(this);
}
