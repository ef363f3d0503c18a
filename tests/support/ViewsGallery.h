#pragma once
// Where view tests leave their pictures: build/views-gallery/<name>-<light|dark>.png, one file per
// state and appearance, so a person can look at every view without a launch option.

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVCrossFade.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QTest>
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
    const QString path = directory() + QLatin1Char('/') + name + QLatin1Char('-') + schemeSuffix(scheme) +
                         QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

// Whether the window of `widget` still shows a cross-fade: a page, a topic or an appearance that has
// just changed, the old look fading over the new one.
inline bool fading(const QWidget &widget)
{
    for (const QVCrossFade *fade : widget.window()->findChildren<QVCrossFade *>())
        if (fade->isVisible())
            return true;
    return false;
}

// Lets every cross-fade over the window of `widget` end (moving a frozen clock on by a frame at each
// look, the running one at its own pace); whether they did.
inline bool waitForRest(QWidget &widget)
{
    QVClock &clock = QVClock::instance();
    return QTest::qWaitFor(
        [&] {
            if (!fading(widget))
                return true;
            if (clock.isFrozen())
                clock.advance(20);
            return false;
        },
        10000);
}

// Grabs the widget (it should already carry the wanted appearance) once its transitions have ended:
// a picture taken during a cross-fade shows the old look through the new one. Empty when a fade never
// ended.
inline QString save(QWidget &widget, const QString &name, QVColorScheme scheme)
{
    if (!waitForRest(widget))
        return QString();
    return save(widget.grab().toImage(), name, scheme);
}

// Grabs the widget as it is now, in the middle of its motion, for pictures that show a frame on the way.
inline QString saveMidway(QWidget &widget, const QString &name, QVColorScheme scheme)
{
    return save(widget.grab().toImage(), name, scheme);
}

} // namespace viewsgallery
