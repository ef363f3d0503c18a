#include "views/main/PopoverFrame.h"

#include "design/QVAppearance.h"
#include "design/QVFocusOwner.h"
#include "design/QVInWindowPopup.h"
#include "design/QVPaint.h"
#include "design/QVSheet.h"
#include "design/QVTheme.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int anchorGap = 6;
constexpr int screenMargin = 8;
} // namespace

PopoverFrame::PopoverFrame(QWidget *content, QWidget *owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Opaque on purpose: the body is painted in full.
    setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
}

QPoint PopoverFrame::placement(const QRect &anchor, const QSize &size, const QRect &screen)
{
    int x = anchor.center().x() + 1 - size.width() / 2;
    int y = anchor.bottom() + 1 + anchorGap;
    x = std::clamp(x, screen.left() + screenMargin,
                   std::max(screen.left() + screenMargin, screen.right() + 1 - screenMargin - size.width()));
    // Above the anchor when there is no room below.
    if (y + size.height() > screen.bottom() + 1 && anchor.top() - anchorGap - size.height() >= screen.top())
        y = anchor.top() - anchorGap - size.height();
    return QPoint(x, y);
}

void PopoverFrame::popUnder(QWidget *anchor, Opening opening)
{
    m_anchor = anchor;
    // Screen readers hear what opened, by the name of its button unless the caller gave one.
    if (accessibleName().isEmpty())
        setAccessibleName(anchor->accessibleName().isEmpty() ? anchor->objectName()
                                                             : anchor->accessibleName());
    // The popover takes the focus while it is open and gives it back to its button.
    QVFocusOwner::instance().holdWhileOpen(this, anchor);
    if (opening == Opening::byProgram && QVInWindowPopup::neededFor(QGuiApplication::platformName())) {
        QWidget *window = anchor->window();
        if (QVSheet::isOpenOver(window)) {
            close();
            return;
        }
        adjustSize();
        const QRect inWindow(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
        QVInWindowPopup::open(this, window, placement(inWindow, size(), window->rect()));
        return;
    }
    popUnder(QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), anchor->screen());
}

void PopoverFrame::popUnder(const QRect &anchor, QScreen *screen)
{
    // A sheet over the window blocks it, its popovers included, whoever asks for one.
    if (QVSheet::isOpenOver(parentWidget())) {
        close();
        return;
    }
    adjustSize();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), QSize(4096, 4096));
    move(placement(anchor, size(), area));
    show();
    activateWindow();
}

void PopoverFrame::paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The opaque body first, then the glass and its rim over it.
    painter.fillRect(rect, QVPaint::linear(rect.topLeft(), rect.bottomLeft(),
                                           {QVTheme::backgroundTop.resolve(scheme),
                                            QVTheme::backgroundDeep.resolve(scheme)}));
    QPainterPath body;
    body.addRect(rect);
    QVPaint::glassMaterial(painter, body, false, scheme);
    painter.fillRect(
        rect, QVPaint::linear(rect.topLeft(), rect.bottomLeft(),
                              {QVTheme::glassFillTop.resolve(scheme), QVTheme::glassFillMid.resolve(scheme),
                               QVTheme::glassFillBottom.resolve(scheme)}));
    QVPaint::strokeInside(painter, rect, 0, 1.0,
                          QVPaint::linear(rect.topLeft(), rect.bottomLeft(),
                                          {QVTheme::glassStrokeTop.resolve(scheme),
                                           QVTheme::glassStrokeBottom.resolve(scheme)}));
    painter.restore();
}

void PopoverFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), QVAppearance::schemeOf(this));
}

void PopoverFrame::mousePressEvent(QMouseEvent *event)
{
    // A press outside a popup closes it (QWidget's own handling), and Qt then hands that press on to
    // the widget beneath. On the button that opened the popover it would open it again: there the
    // press only closes it, as a menu's does on its menu bar.
    if (m_anchor && !rect().contains(event->position().toPoint()) &&
        QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size())
            .contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}
