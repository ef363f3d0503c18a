#pragma once

#include "design/QVClock.h"

#include <QPixmap>
#include <QWidget>

// A change made in an animation, shown on a view that is rebuilt rather than moved (a page that
// gives way to another, a window changing appearance): a picture of the view from just before the
// change lies over it and fades out along the animation's curve, uncovering the new look. The
// picture is what the window shows there, backdrop included, so the fade reads as a cross-fade.
// It takes no input, asks for frames only while it fades and deletes itself once it has.
class QVCrossFade : public QWidget {
    Q_OBJECT
public:
    // Takes the picture of `target` now (call just before the change) and starts the fade. Nothing
    // (null) while the target is not on screen, for an animation without length, or with reduce
    // motion on: the change then shows at once. A fade already over the target is replaced, its
    // present look kept in the new picture.
    static QVCrossFade *begin(QWidget *target, const QVAnimation &animation);
    // The fade over `target`, if one is running.
    static QVCrossFade *over(const QWidget *target);

    // How much of the old picture shows: 1 at the start, 0 once done.
    double opacity() const;
    bool isRunning() const { return m_fade.isRunning(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVCrossFade(QWidget *target, QPixmap before, const QVAnimation &animation);
    void finish();

    QWidget *m_target;
    QPixmap m_before;
    QVTransition m_fade{1.0};
};
