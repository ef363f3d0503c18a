#include "design/QVAppearance.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *schemeProperty = "qvColorScheme";

void repaintTree(QWidget *widget)
{
    widget->update();
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->update();
}

} // namespace

QVAppearance &QVAppearance::instance()
{
    static QVAppearance *appearance = new QVAppearance; // lives until the process ends
    return *appearance;
}

void QVAppearance::setScheme(QVColorScheme scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        for (QWidget *top : QApplication::topLevelWidgets())
            repaintTree(top);
    }
    emit schemeChanged(scheme);
}

QVColorScheme QVAppearance::schemeOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto own = ownScheme(w))
            return *own;
    }
    return instance().m_scheme;
}

void QVAppearance::setWidgetScheme(QWidget *widget, std::optional<QVColorScheme> scheme)
{
    if (!widget || ownScheme(widget) == scheme)
        return;
    widget->setProperty(schemeProperty, scheme ? QVariant(int(*scheme)) : QVariant());
    repaintTree(widget);
    emit instance().widgetSchemeChanged(widget);
}

std::optional<QVColorScheme> QVAppearance::ownScheme(const QWidget *widget)
{
    if (!widget)
        return std::nullopt;
    const QVariant value = widget->property(schemeProperty);
    if (!value.isValid())
        return std::nullopt;
    return value.toInt() == int(QVColorScheme::dark) ? QVColorScheme::dark : QVColorScheme::light;
}
