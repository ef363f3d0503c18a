#include "design/QVPlainText.h"

#include "model/SafeText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <algorithm>

QString QVPlainText::toolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void QVPlainText::setToolTip(QWidget *widget, const QString &text)
{
    if (!widget)
        return;
    widget->setToolTip(toolTip(text));
    // Screen readers take the tool tip as the description; they get the text itself, not its markup.
    widget->setAccessibleDescription(text);
}

text::Fitted QVPlainText::fittedName(const text::Outside &name, const QFontMetricsF &metrics, double width,
                                     Qt::TextElideMode mode)
{
    return fittedShown(text::shownOnOneLine(name), metrics, width, mode);
}

text::Shown QVPlainText::elidedShown(const text::Shown &shown, const QFontMetricsF &metrics, double width,
                                     Qt::TextElideMode mode)
{
    const QString &whole = shown.text();
    const QString cut = metrics.elidedText(whole, mode, std::max(0.0, width));
    if (cut == whole || mode == Qt::ElideNone)
        return shown;
    if (cut.isEmpty())
        return shown.cut(0, 0).mid(0, 0);
    // Qt keeps a start, an end or both and puts "…" between: find how much of each it kept (the name
    // may hold a "…" of its own, so the kept end is checked against the whole text).
    const qsizetype kept = cut.size() - 1;
    qsizetype front = 0;
    if (mode != Qt::ElideLeft)
        while (front < kept && cut.at(front) == whole.at(front))
            ++front;
    while (front > 0 && !whole.endsWith(QStringView(cut).right(kept - front)))
        --front;
    return shown.cut(front, kept - front);
}

text::Fitted QVPlainText::fittedShown(const text::Shown &shown, const QFontMetricsF &metrics, double width,
                                      Qt::TextElideMode mode)
{
    if (width < 0 || mode == Qt::ElideNone)
        return text::isolated(shown);
    return text::isolated(elidedShown(shown, metrics, width, mode));
}

void QVPlainText::draw(QPainter &painter, const QRectF &rect, int flags, const text::Fitted &fitted)
{
    painter.drawText(rect, flags, fitted.text());
}

void QVPlainText::draw(QPainter &painter, const QPointF &baseline, const text::Fitted &fitted)
{
    painter.drawText(baseline, fitted.text());
}
