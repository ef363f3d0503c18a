#pragma once

#include "design/QVColor.h"

#include <QString>
#include <QWidget>

class QPainter;

// The signal level rule: a received strength in dBm gives a level from 1 to 4 and its words.
namespace wifisignal {

int level(int rssi);
// "Excellent", "Bon", "Moyen", "Faible", as the network rows write it.
QString rowWord(int rssi);
// "signal excellent" … "signal faible", as the Wi-Fi menu's header writes it.
QString headerWords(int rssi);

} // namespace wifisignal

// Four bars lit up to a level: mint for the joined network, cyan for the others.
class WiFiSignalBars : public QWidget {
    Q_OBJECT
public:
    static constexpr QSizeF frameSize{16, 12};

    WiFiSignalBars(int level, bool isActive, QWidget *parent = nullptr);

    int level() const { return m_level; }
    bool isActive() const { return m_isActive; }

    // Bar `index` (0 to 3) in a frame whose top-left corner is `origin`.
    static QRectF barRect(const QPointF &origin, int index);
    static QVColor barColour(int index, int level, bool isActive);
    static void paint(QPainter &painter, const QPointF &origin, int level, bool isActive,
                      QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_level;
    bool m_isActive;
};
