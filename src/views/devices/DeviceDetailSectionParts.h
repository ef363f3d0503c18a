#pragma once

#include "design/QVFonts.h"
#include "views/devices/DeviceDetailView.h"

#include <QFont>
#include <QFontMetricsF>

class QPainter;
struct QVColor;
class QVLabel;

// The measures, fonts, text drawing and small builders that the detail panel's sections share.
namespace DeviceDetailSectionParts {

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;
using Texts = DeviceDetailView::Texts;

inline constexpr double sectionWidth = 352;
inline constexpr double tileSpacing = 8;

QFont rounded(double size, Weight weight);
QFont mono(double size, Weight weight);

// The baseline that centres a line of `m` in a band `height` high from `top`.
double baselineIn(double top, double height, const QFontMetricsF &m);
void drawText(QPainter &p, const QPointF &baseline, const QFont &font, const QColor &colour,
              const QString &text);
// Draws `text` shrunk down to `minimumScale` of `font` to fit `width`, then shortened.
void drawFitted(QPainter &p, const QPointF &baseline, QFont font, double minimumScale, double width,
                const QColor &colour, const QString &text);

QVLabel *label(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr);

} // namespace DeviceDetailSectionParts
