#include "design/QVSheet.h"

#include "design/QVFocusOwner.h"
#include "design/QVInWindowPopup.h"
#include "design/QVPaint.h"
#include "design/QVShadowCaster.h"
#include "design/QVTheme.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr const char *layerName = "qvSheetLayer";
constexpr double shadowBlur = 22;
constexpr QPointF shadowOffset{0, 10};

// A transparent child of the host window over all of it, holding the sheet. What reaches it is meant
// for the window beneath, which the sheet blocks: clicks, wheel turns and menus on the window, and
// keys that the sheet did not take (so that no shortcut of the window fires either). It keeps the
// sheet centred as either changes size, and the keyboard focus inside the sheet while it is open.
class SheetLayer : public QWidget {
public:
    SheetLayer(QWidget *window, QDialog *sheet) : QWidget(window), m_window(window), m_sheet(sheet)
    {
        setObjectName(QLatin1String(layerName));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // The window's focused control, to come back to; a control of another window is left alone.
        QVFocusOwner::instance().rememberReturn(this, window);
        setGeometry(window->rect());
        window->installEventFilter(this);
        // A sheet is a widget of its own focus chain: Tab and Shift+Tab go round its controls only.
        sheet->setParent(this, Qt::SubWindow);
        sheet->installEventFilter(this);
        // The window manager's border and shadow are gone with the window: the sheet casts its own.
        new QVShadowCaster(
            sheet, QVPaint::shadowMargins(shadowBlur, shadowOffset),
            [sheet](QPainter &painter, const QRectF &shape) {
                painter.setRenderHint(QPainter::Antialiasing);
                QVPaint::shadow(painter, shape, 0, QVTheme::shadow(0.34).resolve(sheet), shadowBlur,
                                shadowOffset);
                painter.setPen(QPen(QVTheme::hairline.resolve(sheet), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(shape.adjusted(-0.5, -0.5, 0.5, 0.5));
            },
            this);
        place();
        connect(qApp, &QApplication::focusChanged, this, &SheetLayer::focusMoved);
        connect(sheet, &QDialog::finished, this, &SheetLayer::end);
        connect(sheet, &QObject::destroyed, this, &SheetLayer::end);
    }

    ~SheetLayer() override
    {
        // The sheet dies with the layer: its end is no news by then.
        if (m_sheet)
            disconnect(m_sheet, nullptr, this, nullptr);
    }

    void begin()
    {
        show();
        raise();
        // The first control takes the focus, as when a window of its own is activated; the sheet may
        // then hand it to the control it opens on.
        if (!holdsFocus(QApplication::focusWidget()))
            focusFirst();
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            if (watched == m_window)
                setGeometry(m_window->rect());
            place();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        if (m_sheet)
            m_sheet->move(QVSheet::placeInWindow(size(), m_sheet->size()).topLeft());
    }

    bool holdsFocus(const QWidget *widget) const
    {
        return widget && m_sheet && (widget == m_sheet || m_sheet->isAncestorOf(widget));
    }

    void focusFirst()
    {
        if (!m_sheet)
            return;
        for (QWidget *w = m_sheet->nextInFocusChain(); w && w != m_sheet; w = w->nextInFocusChain()) {
            if (m_sheet->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_sheet) &&
                w->isEnabled()) {
                w->setFocus(Qt::ActiveWindowFocusReason);
                return;
            }
        }
        m_sheet->setFocus(Qt::ActiveWindowFocusReason);
    }

    // Nothing else of the window takes the focus while the sheet is open: not a control that gives
    // itself the focus when it refreshes, nor the menu bar.
    void focusMoved(QWidget *old, QWidget *now)
    {
        if (m_ended || m_refocusing || !m_sheet || !m_sheet->isVisible() || !now ||
            now->window() != m_window || holdsFocus(now))
            return;
        m_refocusing = true;
        if (holdsFocus(old) && old->isVisible())
            old->setFocus(Qt::OtherFocusReason);
        else
            focusFirst();
        m_refocusing = false;
    }

    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        disconnect(qApp, &QApplication::focusChanged, this, &SheetLayer::focusMoved);
        hide();
        // The window's control that had the keyboard gets it back, as when a sheet window closes and
        // its window is active again.
        QVFocusOwner::instance().giveBack(this, {Qt::ActiveWindowFocusReason});
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPointer<QDialog> m_sheet;
    bool m_ended = false;
    bool m_refocusing = false;
};

// The open popups (menus, popovers) that belong to `window`, closed from the top down.
void closePopupsOf(const QWidget *window)
{
    for (int guard = 0; guard < 16; ++guard) {
        QWidget *popup = QApplication::activePopupWidget();
        // A popup opened from a popup (a submenu) belongs to the window of the first.
        const QWidget *owner = popup;
        while (owner && owner->windowType() == Qt::Popup)
            owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
        if (!popup || owner != window)
            return;
        popup->close();
    }
}

} // namespace

namespace QVSheet {

bool isSheetWindow(Qt::WindowType type, Qt::WindowModality modality, bool hasHost)
{
    return hasHost && modality == Qt::WindowModal && (type == Qt::Dialog || type == Qt::Sheet);
}

Form formFor(const QString &platformName, bool hostShown)
{
    return platformName.startsWith(QLatin1String("wayland")) && hostShown ? Form::inWindow : Form::ownWindow;
}

QRect placeInWindow(const QSize &window, const QSize &sheet)
{
    const int x = std::max(0, (window.width() - sheet.width()) / 2);
    const int y = std::max(0, (window.height() - sheet.height()) / 2);
    return QRect(QPoint(x, y), sheet);
}

void open(QDialog *sheet)
{
    const QWidget *host = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    open(sheet, formFor(QGuiApplication::platformName(), host && host->isVisible()));
}

void open(QDialog *sheet, Form form)
{
    // The focus owner keeps the keyboard with the sheet, in either form.
    QVFocusOwner::instance();
    QWidget *host = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    if (host) {
        closePopupsOf(host);
        QVInWindowPopup::closeIn(host);
    }
    if (form == Form::ownWindow || !host) {
        sheet->open();
        return;
    }
    // A window of its own is filled with its palette's window colour before anything paints on it;
    // inside its window the sheet does the same, or the window's content shows through its fills.
    sheet->setAutoFillBackground(true);
    auto *layer = new SheetLayer(host, sheet);
    sheet->open();
    layer->begin();
}

QWidget *layerOf(const QWidget *sheet)
{
    QWidget *parent = sheet ? sheet->parentWidget() : nullptr;
    return parent && parent->objectName() == QLatin1String(layerName) ? parent : nullptr;
}

bool isOpenOver(const QWidget *window)
{
    if (!window)
        return false;
    window = window->window();
    for (const QWidget *layer :
         window->findChildren<QWidget *>(QLatin1String(layerName), Qt::FindDirectChildrenOnly))
        if (layer->isVisible())
            return true;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const auto *dialog = qobject_cast<const QDialog *>(other);
        if (dialog && dialog->isVisible() && dialog->windowModality() == Qt::WindowModal &&
            dialog->parentWidget() && dialog->parentWidget()->window() == window)
            return true;
    }
    return false;
}

} // namespace QVSheet
