#pragma once

#include "model/SafeText.h"

#include <QString>
#include <Qt>

class QFontMetricsF;
class QPainter;
class QPointF;
class QRectF;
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
// isolated so that it cannot reorder the text drawn around it. The cut comes before the isolation: the
// isolate marks take no width and always close the name. A negative width never cuts.
text::Fitted fittedName(const text::Outside &name, const QFontMetricsF &metrics, double width,
                        Qt::TextElideMode mode = Qt::ElideRight);

// A shown text cut with "…" to fit `width`, as Qt's eliding would cut it.
text::Shown elidedShown(const text::Shown &shown, const QFontMetricsF &metrics, double width,
                        Qt::TextElideMode mode = Qt::ElideRight);

// The same for a text already shown: cut and isolated, never shown again.
text::Fitted fittedShown(const text::Shown &shown, const QFontMetricsF &metrics, double width,
                         Qt::TextElideMode mode = Qt::ElideRight);

// Draws a fitted outside text in the painter's font and pen; the only painting helper for outside text,
// so that nothing else reaches the painter.
void draw(QPainter &painter, const QRectF &rect, int flags, const text::Fitted &fitted);
void draw(QPainter &painter, const QPointF &baseline, const text::Fitted &fitted);

} // namespace QVPlainText
