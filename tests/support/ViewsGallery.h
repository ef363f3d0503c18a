#pragma once
// Where view tests leave their pictures: build/views-gallery/<name>-<light|dark>.png, one file per
// state and appearance, so a person can look at every view without a launch option.

#include "design/QVColor.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace viewsgallery {

inline QString directory()
{
    const QString dir = QStringLiteral(OMBREVALTE_VIEWS_GALLERY_DIR);
    QDir().mkpath(dir);
    return dir;
}

inline QString schemeSuffix(QVColorScheme scheme)
{
    return scheme == QVColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// Saves `image` as <name>-<scheme>.png and returns the path (empty when the write failed).
inline QString save(const QImage &image, const QString &name, QVColorScheme scheme)
{
    const QString path = directory() + QLatin1Char('/') + name + QLatin1Char('-') + schemeSuffix(scheme) + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

// Grabs the widget as it is now (it should already carry the wanted appearance).
inline QString save(QWidget &widget, const QString &name, QVColorScheme scheme)
{
    return save(widget.grab().toImage(), name, scheme);
}

} // namespace viewsgallery
