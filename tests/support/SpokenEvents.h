#pragma once
// What a screen reader is told: the accessibility events that reach Qt's bridge to the accessibility
// bus, recorded by an update handler that lies beneath the program's own handlers. Only real with a
// bridge that listens (a display, the accessibility bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON: the tests
// run under tests/app/realdisplay/orca_session.py); without one Qt sends nothing.

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

struct SpokenEvent {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString className;
    QString name; // the object's accessible name when the event was sent
    bool shown;   // whether the object was a widget shown on screen then
    QString text; // the text a text event reported inserted or removed
};

class SpokenEvents {
public:
    // Installs the recorder first of all handlers, before the program installs its own above it.
    static void installBeneath()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        QAccessible::installUpdateHandler(&SpokenEvents::record);
    }
    static bool listening()
    {
        return QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
    }
    static QList<SpokenEvent> &all()
    {
        static QList<SpokenEvent> events;
        return events;
    }
    static void clear() { all().clear(); }
    // The announcements said (the texts of the notifications that showed).
    static QStringList announcements()
    {
        QStringList said;
        for (const SpokenEvent &e : all())
            if (e.type == QAccessible::ObjectShow && e.object &&
                e.object->objectName() == QStringLiteral("announcer"))
                said << e.name;
        return said;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        QObject *object = event->object();
        auto *widget = qobject_cast<QWidget *>(object);
        QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
        QString text;
        if (event->type() == QAccessible::TextInserted)
            text = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
        else if (event->type() == QAccessible::TextRemoved)
            text = static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
        else if (event->type() == QAccessible::TextUpdated)
            text = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted() +
                   static_cast<QAccessibleTextUpdateEvent *>(event)->textRemoved();
        all().append({event->type(), object,
                      object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                      iface ? iface->text(QAccessible::Name) : QString(), widget && widget->isVisible(),
                      text});
        // On to the bridge, as Qt would without a handler.
        const QAccessible::UpdateHandler above = QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(above);
    }
};
