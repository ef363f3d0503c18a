#include "design/QVTheme.h"

QPalette QVTheme::palette(QVColorScheme scheme)
{
    QPalette p;
    const QColor text = textPrimary.resolve(scheme);
    const QColor base = backgroundTop.resolve(scheme);
    const QColor transparent(0, 0, 0, 0);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, base);
        p.setColor(group, QPalette::Base, transparent);
        p.setColor(group, QPalette::AlternateBase, controlFill.resolve(scheme));
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Button, controlFill.resolve(scheme));
        p.setColor(group, QPalette::PlaceholderText, textTertiary.resolve(scheme));
        p.setColor(group, QPalette::Highlight,
                   cyan.resolve(scheme).darker(scheme == QVColorScheme::dark ? 160 : 100));
        p.setColor(group, QPalette::HighlightedText, QColor(Qt::white));
        p.setColor(group, QPalette::ToolTipBase, panelBottom.resolve(scheme));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Link, cyan.resolve(scheme));
    }
    p.setColor(QPalette::Disabled, QPalette::Text, textTertiary.resolve(scheme));
    p.setColor(QPalette::Disabled, QPalette::WindowText, textTertiary.resolve(scheme));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, textTertiary.resolve(scheme));
    return p;
}
