#include "design/QVColor.h"

#include "design/QVAppearance.h"

#include <algorithm>
#include <cmath>

namespace {

double clampedAlpha(double alpha)
{
    if (std::isnan(alpha))
        return 0.0;
    return std::clamp(alpha, 0.0, 1.0);
}

} // namespace

QColor qvFixedColor(quint32 rgb, double alpha)
{
    const double r = double((rgb >> 16) & 0xFF) / 255.0;
    const double g = double((rgb >> 8) & 0xFF) / 255.0;
    const double b = double(rgb & 0xFF) / 255.0;
    return QColor::fromRgbF(float(r), float(g), float(b), float(clampedAlpha(alpha)));
}

QColor QVColor::resolve(QVColorScheme scheme) const
{
    if (scheme == QVColorScheme::dark)
        return qvFixedColor(dark, darkAlpha);
    return qvFixedColor(light, lightAlpha);
}

QColor QVColor::resolve(const QWidget *widget) const
{
    return resolve(QVAppearance::schemeOf(widget));
}
