#include "design/QVAppearance.h"

#include <QApplication>
#include <QWidget>

namespace {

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
    QVAppearance &self = instance();
    if (scheme) {
        if (!self.m_own.contains(widget))
            connect(widget, &QObject::destroyed, &self, [widget] { instance().m_own.remove(widget); });
        self.m_own.insert(widget, *scheme);
    } else {
        self.m_own.remove(widget);
        disconnect(widget, &QObject::destroyed, &self, nullptr);
    }
    repaintTree(widget);
    emit self.widgetSchemeChanged(widget);
}

std::optional<QVColorScheme> QVAppearance::ownScheme(const QWidget *widget)
{
    const auto &own = instance().m_own;
    const auto it = own.constFind(widget);
    if (it == own.constEnd())
        return std::nullopt;
    return *it;
}
