#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Treats every fixed-size window (the sheets, About) and every sheet of the application alike, as
// each is shown, from one filter on the application's events:
// - a fixed-size window offers no maximise (its largest size is its own wherever the display server
//   keeps to it, windows::platformMaximum), and any request to maximise it (the compositor's key
//   binding, the title bar's button of Qt's Wayland decorations) leaves it at its own size;
// - a sheet in a window of its own has its host window as transient parent.
// It decides nothing about the keyboard: that a sheet keeps it from its host is the focus owner's
// (design/QVFocusOwner).
class WindowGuard : public QObject {
public:
    explicit WindowGuard(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shown(QWidget *window);
    void stateOrSizeChanged(QWidget *window);
    void activated(QWidget *window);
    static QWidget *hostOf(const QWidget *sheet);

    bool m_wayland;
    QString m_desktop; // XDG_CURRENT_DESKTOP
};
