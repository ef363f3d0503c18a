#include "design/QVPlainText.h"

#include <QWidget>

QString QVPlainText::toolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void QVPlainText::setToolTip(QWidget *widget, const QString &text)
{
    if (widget)
        widget->setToolTip(toolTip(text));
}
