#include "views/main/WiFiSignalBars.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QPainter>

int wifisignal::level(int rssi)
{
    if (rssi >= -50)
        return 4;
    if (rssi >= -65)
        return 3;
    if (rssi >= -75)
        return 2;
    return 1;
}

QString wifisignal::rowWord(int rssi)
{
    switch (level(rssi)) {
    case 4:
        return QStringLiteral("Excellent");
    case 3:
        return QStringLiteral("Bon");
    case 2:
        return QStringLiteral("Moyen");
    default:
        return QStringLiteral("Faible");
    }
}

QString wifisignal::headerWords(int rssi)
{
    return QStringLiteral("signal ") + rowWord(rssi).toLower();
}

namespace {
constexpr double barWidth = 2.6;
constexpr double barSpacing = 1.5;
} // namespace

WiFiSignalBars::WiFiSignalBars(int level, bool isActive, QWidget *parent)
    : QWidget(parent), m_level(level), m_isActive(isActive)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(frameSize.toSize());
}

QRectF WiFiSignalBars::barRect(const QPointF &origin, int index)
{
    // The four bars sit on the bottom edge, centred in the frame.
    const double stackWidth = 4 * barWidth + 3 * barSpacing;
    const double left = origin.x() + (frameSize.width() - stackWidth) / 2;
    const double height = 3.5 + 2.2 * index;
    return QRectF(left + index * (barWidth + barSpacing), origin.y() + frameSize.height() - height, barWidth,
                  height);
}

QVColor WiFiSignalBars::barColour(int index, int level, bool isActive)
{
    if (index < level)
        return isActive ? QVTheme::mint : QVTheme::cyan;
    return QVTheme::surface(0.1, 1);
}

void WiFiSignalBars::paint(QPainter &painter, const QPointF &origin, int level, bool isActive,
                           QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i)
        painter.fillPath(QVPaint::capsule(barRect(origin, i)), barColour(i, level, isActive).resolve(scheme));
    painter.restore();
}

void WiFiSignalBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), m_level, m_isActive, QVAppearance::schemeOf(this));
}
