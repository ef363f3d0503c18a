#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Treats every fixed-size window (the sheets, About) and every sheet of the application alike, as
// each is shown, from one filter on the application's events:
// - a fixed-size window offers no maximise (its largest size is its own wherever the display server
//   keeps to it, windows::platformMaximum), and any request to maximise it (the compositor's key
//   binding, the title bar's button of Qt's Wayland decorations) leaves it at its own size;
// - a sheet is a window-modal dialog whose transient parent is its host window, and it keeps the
//   keyboard while it is open: on X, a host activated by a click behind the sheet hands the
//   activation on to the sheet; on Wayland, where a client cannot activate a window itself, the host
//   takes no pointer input while a sheet is open, so a click on it leaves the keyboard with the sheet.
//   (On Wayland a sheet over a shown window lies inside that window instead, design/QVSheet, and is
//   no window of its own to guard.)
class WindowGuard : public QObject {
public:
    explicit WindowGuard(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shown(QWidget *window);
    void stateOrSizeChanged(QWidget *window);
    void activated(QWidget *window);
    void sheetEnded(QWidget *sheet);
    static QWidget *hostOf(const QWidget *sheet);

    bool m_wayland;
    QString m_desktop; // XDG_CURRENT_DESKTOP
};
