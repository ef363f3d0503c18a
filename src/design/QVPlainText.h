#pragma once

#include <QString>
#include <Qt>

class QFontMetricsF;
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

// A name from outside or typed by the user, as it is drawn in `width`: on one line with its controls
// and invisible characters visible (`text::shownOnOneLine`), cut with "…" where it does not fit, and
// isolated (`text::isolated`) so that it cannot reorder the text drawn around it. The cut comes
// before the isolation: the isolate marks take no width and always close the name. A negative width
// never cuts.
QString fittedName(const QString &name, const QFontMetricsF &metrics, double width,
                   Qt::TextElideMode mode = Qt::ElideRight);

// The same for a text that `text::shownOnOneLine` already made: cut and isolated, not shown again (the
// rendering's own marks would then show by their code points).
QString fittedShown(const QString &shown, const QFontMetricsF &metrics, double width,
                    Qt::TextElideMode mode = Qt::ElideRight);

} // namespace QVPlainText
