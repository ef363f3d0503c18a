#include "design/QVPlainText.h"

#include "model/SafeText.h"

#include <QFontMetricsF>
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

QString QVPlainText::fittedName(const QString &name, const QFontMetricsF &metrics, double width,
                                Qt::TextElideMode mode)
{
    return fittedShown(text::shownOnOneLine(name), metrics, width, mode);
}

QString QVPlainText::fittedShown(const QString &shown, const QFontMetricsF &metrics, double width,
                                 Qt::TextElideMode mode)
{
    if (width < 0 || mode == Qt::ElideNone)
        return text::isolated(shown);
    return text::isolated(metrics.elidedText(shown, mode, std::max(0.0, width)));
}
