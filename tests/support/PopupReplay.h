#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <optional>

// Whether Qt may hand the press that closed a popup on to the widget beneath it, as that stands when
// the popup hides (a popup that deletes itself once closed is gone soon after); empty until then.
// Where the platform replays such presses (Wayland), a replayed press on the popup's own button
// would open it again.
class PopupReplay : public QObject {
public:
    explicit PopupReplay(QWidget *popup) { popup->installEventFilter(this); }
    std::optional<bool> replays;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            replays = !static_cast<QWidget *>(watched)->testAttribute(Qt::WA_NoMouseReplay);
        return false;
    }
};
