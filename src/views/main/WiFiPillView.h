#pragma once

#include "design/QVColor.h"
#include "model/SafeText.h"

#include <QAbstractButton>
#include <QPointer>

class PopoverFrame;
class QPainter;
class WiFiControl;

// The top bar's Wi-Fi button: a glass capsule with the Wi-Fi symbol in the colour of the state,
// the manager's display name and a chevron (a spinner while scanning). A click opens the Wi-Fi
// menu in a popover under it; a click while it is open closes it.
class WiFiPillView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double pillHeight = 28;
    static constexpr double nameMaxWidth = 126;

    struct State {
        QString symbol;
        QVColor tint;
        // What the pill says: the state in words, or the joined network's name as it shows on one line.
        QString name;
        bool isScanning = false;
        // The joined network's name as it came, when known: drawn in place of `name`, isolated.
        text::Outside network = {};
    };

    explicit WiFiPillView(WiFiControl &wifi, QWidget *parent = nullptr);

    static QString wifiSymbol(const WiFiControl &wifi);
    static QVColor wifiTint(const WiFiControl &wifi);
    static State stateOf(const WiFiControl &wifi);
    // The name as drawn in `width` (126 at most): shortened in the middle, and a network's name isolated.
    static QString shownName(const State &state, double width = nameMaxWidth);
    static QSizeF pillSize(const State &state);
    static void paint(QPainter &painter, const QRectF &capsule, const State &state, QVColorScheme scheme);

    QSize sizeHint() const override;
    // The open Wi-Fi menu's popover, if any.
    PopoverFrame *popover() const { return m_popover; }

public slots:
    void togglePopover();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    WiFiControl &m_wifi;
    QPointer<PopoverFrame> m_popover;
};
