#include "views/updates/UpdateSheetParts.h"

#include "design/QVAppearance.h"
#include "design/QVKeyPress.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace updatesheet {

void paintBackground(QPainter &painter, const QRectF &rect, bool glass, QVColorScheme scheme)
{
    painter.save();
    painter.fillRect(
        rect, QVPaint::linear(rect.topLeft(), rect.bottomRight(),
                              {QVTheme::panelTop.resolve(scheme), QVTheme::panelBottom.resolve(scheme)}));
    if (glass) {
        QColor clear = QVTheme::glassFillTop.resolve(scheme);
        clear.setAlphaF(0);
        painter.fillRect(rect, QVPaint::linear(rect.topLeft(), rect.bottomLeft(),
                                               {QVTheme::glassFillTop.resolve(scheme), clear}));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QVPaint::strokeInside(painter, rect, 0, 0.8, QVTheme::hairline.resolve(scheme));
    painter.restore();
}

QVLabel *plainLabel(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour,
                    bool wraps, QWidget *parent)
{
    auto *label = new QVLabel(QString(), parent);
    label->setTextFormat(Qt::PlainText); // names, versions, notes and errors come from the network
    label->setText(text);
    label->setFont(QVFonts::font(size, weight, QVFonts::Design::rounded));
    label->setForeground(colour);
    label->setWordWrap(wraps);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A wrapping label keeps its height-for-width flag, so the layouts grow it line by line.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(wraps);
    label->setSizePolicy(policy);
    return label;
}

CapsuleButton::Style capsuleStyle()
{
    CapsuleButton::Style style = CapsuleButton::action(QString(), 9, 11.5, 15, 9, 0.8);
    style.hoverFill = QVTheme::controlFillHover;
    style.fixedSize = true;
    return style;
}

FittingScrollArea::FittingScrollArea(QWidget *content, int contentWidth, int maximumHeight, QWidget *parent)
    : QScrollArea(parent), m_contentWidth(contentWidth), m_maximumHeight(maximumHeight)
{
    qvSetScrollContent(this, content);
    setWidgetResizable(false);
    content->installEventFilter(this);
    // The content's height is its height for the viewport's width, never the minimum its layout
    // would impose from the narrowest form of its wrapped labels.
    if (content->layout())
        content->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    qvHideScrollBackground(this);
    // A bounded area keeps its fitting height; an unbounded one takes what its window gives it.
    const bool bounded = maximumHeight < QWIDGETSIZE_MAX;
    setSizePolicy(QSizePolicy::Preferred, bounded ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

int FittingScrollArea::contentHeight() const
{
    const QWidget *content = widget();
    return content->hasHeightForWidth() ? content->heightForWidth(m_contentWidth)
                                        : content->sizeHint().height();
}

void FittingScrollArea::layOutContent()
{
    QWidget *content = widget();
    // An unbounded area (the sheet's body) shows its indicator only when its content is taller
    // than the area at the full width; deciding on the viewport's width alone could keep an
    // indicator that the narrower content then seems to need.
    if (m_maximumHeight == QWIDGETSIZE_MAX) {
        const bool scrolls = (content->hasHeightForWidth() ? content->heightForWidth(QScrollArea::width())
                                                           : content->sizeHint().height()) > height();
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    const int width = viewport()->width();
    const int height =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    content->resize(width, std::max(height, viewport()->height()));
    // Tab stops here only while there is something to scroll: the arrows then move the text.
    setFocusPolicy(height > viewport()->height() ? Qt::StrongFocus : Qt::NoFocus);
}

void FittingScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layOutContent();
}

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        layOutContent();
    return QScrollArea::eventFilter(watched, event);
}

QSize FittingScrollArea::sizeHint() const
{
    return QSize(m_contentWidth, std::min(contentHeight(), m_maximumHeight));
}

QSize FittingScrollArea::minimumSizeHint() const
{
    return QSize(m_contentWidth, std::min(contentHeight(), std::min(m_maximumHeight, 40)));
}

} // namespace updatesheet

UpdateSheetContent::UpdateSheetContent(QWidget *parent) : QWidget(parent)
{
    // It holds the focus when the sheet opens, so that keys reach it, but Tab walks only the
    // buttons: a stop on the content itself would announce nothing.
    setFocusPolicy(Qt::ClickFocus);
}

bool UpdateSheetContent::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_Escape) {
        if (!event->isAutoRepeat())
            exitCommand();
        event->accept();
        return true;
    }
    // A focused button is what Return presses; the primary action only when none has the focus.
    // Taken even when nothing runs, so no dialog turns it into a default button's click.
    if (qvkeypress::handleReturn(event, this, [this] { primaryAction(); })) {
        event->accept();
        return true;
    }
    return false;
}

void UpdateSheetContent::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}
