#pragma once

#include "design/QVColor.h"

#include <QHash>
#include <QObject>
#include <optional>

class QWidget;

// The appearance in effect where a widget paints: the application-wide
// scheme, unless the widget or one of its ancestors carries its own (a window
// given an appearance of its own). The application core decides the scheme
// (stored preference, launch argument or the desktop's setting) and sets it
// here; painting code only reads it. Main thread only.
class QVAppearance : public QObject {
    Q_OBJECT
public:
    static QVAppearance &instance();

    QVColorScheme scheme() const { return m_scheme; }
    bool isDark() const { return m_scheme == QVColorScheme::dark; }
    // Sets the application-wide scheme; every widget repaints and
    // `schemeChanged` is emitted when the value changes.
    void setScheme(QVColorScheme scheme);

    // The scheme of the nearest widget in the parent chain that has one of its
    // own, else the application-wide scheme. A null widget gets the latter.
    static QVColorScheme schemeOf(const QWidget *widget);
    // Gives a widget (usually a window) a scheme of its own, or removes it
    // with nullopt; the widget and its children repaint.
    static void setWidgetScheme(QWidget *widget, std::optional<QVColorScheme> scheme);
    static std::optional<QVColorScheme> ownScheme(const QWidget *widget);

signals:
    void schemeChanged(QVColorScheme scheme);
    // A widget received or lost its own scheme.
    void widgetSchemeChanged(QWidget *widget);

private:
    QVAppearance() = default;
    QVColorScheme m_scheme = QVColorScheme::light;
    // Widgets with a scheme of their own. Every paint looks its widget's scheme up the parent chain, so
    // this is a pointer look-up rather than a property read per ancestor.
    QHash<const QWidget *, QVColorScheme> m_own;
};
