#include "PaintWatch.h"

#include "design/QVClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

PaintWatch::PaintWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(&QVClock::instance(), &QVClock::frame, this,
            [this] { m_lastFrame = std::exchange(m_sinceFrame, {}); });
}

PaintWatch::~PaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
        ++count;
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        ++m_paints[watched];
        const QString name = watched->objectName().isEmpty()
                                 ? QString::fromLatin1(watched->metaObject()->className())
                                 : watched->objectName();
        if (!m_sinceFrame.contains(name))
            m_sinceFrame << name;
    }
    return false;
}
