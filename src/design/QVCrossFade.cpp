#include "design/QVCrossFade.h"

#include "design/QVAccessible.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

QVCrossFade *QVCrossFade::over(const QWidget *target)
{
    if (!target)
        return nullptr;
    return target->findChild<QVCrossFade *>(QString(), Qt::FindDirectChildrenOnly);
}

QVCrossFade *QVCrossFade::begin(QWidget *target, const QVAnimation &animation)
{
    QVCrossFade *running = over(target);
    if (!target || !target->isVisible() || animation.duration <= 0.0 || QVClock::instance().reduceMotion() ||
        target->size().isEmpty()) {
        delete running;
        return nullptr;
    }
    // What the window shows over the target, a running fade included, so that a second change
    // fades on from where the first one is.
    QWidget *window = target->window();
    const QPixmap before = target == window
                               ? target->grab()
                               : window->grab(QRect(target->mapTo(window, QPoint(0, 0)), target->size()));
    delete running;
    return new QVCrossFade(target, before, animation);
}

QVCrossFade::QVCrossFade(QWidget *target, QPixmap before, const QVAnimation &animation)
    : QWidget(target), m_target(target), m_before(std::move(before))
{
    setObjectName(QStringLiteral("qvCrossFade"));
    QVAccessible::setDecorative(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
    m_fade.setTarget(0.0, animation);
    target->installEventFilter(this);
    raise();
    show();
}

double QVCrossFade::opacity() const
{
    return std::clamp(m_fade.value(), 0.0, 1.0);
}

void QVCrossFade::finish()
{
    m_target->removeEventFilter(this);
    hide();
    deleteLater();
}

void QVCrossFade::paintEvent(QPaintEvent *)
{
    if (!m_fade.isRunning()) {
        finish();
        return;
    }
    QPainter painter(this);
    painter.setOpacity(opacity());
    painter.drawPixmap(QRectF(rect()), m_before, QRectF(m_before.rect()));
    QVClock::instance().requestFrame(this);
}

bool QVCrossFade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        if (event->type() == QEvent::Resize)
            setGeometry(m_target->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // children built by the change stay under the old picture until it has faded
    }
    return false;
}
