#pragma once

#include <QString>

class QWidget;

// Texts that come from outside (device names, Bonjour names, makers, services, SSIDs, errors) never go
// through Qt's rich-text guess. Labels take Qt::PlainText; tool tips go through this one helper.
namespace QVPlainText {

// A tool tip that shows `text` literally: escaped and marked as rich text so the escapes are decoded,
// with white space kept as typed.
QString toolTip(const QString &text);

// Sets `text` as the widget's tool tip through `toolTip`, and as its accessible description as it is; an
// empty text removes both.
void setToolTip(QWidget *widget, const QString &text);

} // namespace QVPlainText
