#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// Hover follows what is under the pointer after a scroll. Qt moves a scroll area's content under a
// still pointer without telling the widgets that come under it or leave it, so they would keep or
// miss their hover look until the mouse moved. After each scroll (wheel, keys, a scroll made by the
// program), the window is handed a move to where the pointer already is, which gives every widget
// its enter and leave as a real move would. Nothing happens while a button is held (a drag owns the
// pointer) or while the pointer is outside the area.
void qvHoverFollowsScrolling(QAbstractScrollArea *area);

// A widget's hover look follows the pointer even where Qt loses the widget's leave (a popup menu or a
// modal sheet taking the pointer between its enter and its leave, so that Qt no longer counts the
// widget as under it). While watching, every pointer move and leave its window receives is checked
// against the widget's place, and `left` runs when the pointer is elsewhere. The widget starts the
// watch as its hover begins and stops it as its hover ends.
class QVHoverWatch : public QObject {
public:
    QVHoverWatch(QWidget *widget, std::function<void()> left);

    void start();
    void stop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    std::function<void()> m_left;
    QPointer<QWindow> m_window;
};
