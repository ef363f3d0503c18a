#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QWidget;

// Says outcomes to screen readers: a text that a sighted user sees change (a count, a result, a new
// label) is spoken once, as it happens, whatever holds the focus.
//
// Qt 6.4 has no announcement event. Orca speaks a notification as it shows, so each window gets one
// notification that paints nothing and takes no input; an announcement names it with the text and says
// that it showed. Announcements made in one turn of the event loop for one window are said once, the
// last text winning, so that a change reported twice is not said twice.
namespace QVAnnouncer {

// Says `text` from the window that holds `from`; a popup's text is said from the window it opens over,
// since Qt leaves popups out of what screen readers see. Does nothing while no screen reader listens.
void announce(QWidget *from, const QString &text);
// The same with the text read when it is said, at the end of the turn: for an outcome whose parts
// change one after the other (a scan's end, then its date).
void announce(QWidget *from, std::function<QString()> text);

// The notification of `window`, or null before its first announcement.
QWidget *notificationOf(QWidget *window);

// Whether `event` is an announcement (the showing of a notification above, as it is said).
bool isAnnouncement(const QAccessibleEvent *event);
// Whether `object` is a window's notification: nothing but its announcements is said of it (not its
// own showing as it is made, with nothing to say yet).
bool isNotification(const QObject *object);
// The interface of a window's notification, for the program's accessibility factory; null for any other
// widget.
QAccessibleInterface *accessibleInterface(QWidget *widget);

} // namespace QVAnnouncer
