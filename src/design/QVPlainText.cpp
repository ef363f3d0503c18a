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
    if (!widget)
        return;
    widget->setToolTip(toolTip(text));
    // Screen readers take the tool tip as the description; they get the text itself, not its markup.
    widget->setAccessibleDescription(text);
}
