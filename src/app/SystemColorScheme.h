#pragma once

#include "design/QVColor.h"

#include <QObject>

#include <memory>

class QVDesktopSettings;

// Whether the desktop prefers a dark appearance: the source of the "system" choice.
class ColorSchemeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool prefersDark() const = 0;

signals:
    void changed();
};

// The desktop's colour-scheme preference as the design layer reads it (the portal), followed through
// its changes. Without a stated preference, the palette the desktop gave the application decides; it
// is captured at construction, before the application installs a palette of its own, so "system"
// never reads back the application's own dark palette. Also keeps the shared animation clock's
// reduce-motion flag equal to the desktop's.
class PortalColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    // Uses the session bus only when one is already running.
    explicit PortalColorScheme(QObject *parent = nullptr);
    // Reads the given settings (tests pass a fake).
    PortalColorScheme(std::unique_ptr<QVDesktopSettings> desktop, QObject *parent = nullptr);
    ~PortalColorScheme() override;

    bool prefersDark() const override;

private:
    std::unique_ptr<QVDesktopSettings> m_desktop;
    QVColorScheme m_paletteScheme;
};

// A fixed answer, for tests.
class FixedColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit FixedColorScheme(bool dark, QObject *parent = nullptr) : ColorSchemeSource(parent), m_dark(dark)
    {}
    bool prefersDark() const override { return m_dark; }
    void setDark(bool dark)
    {
        m_dark = dark;
        emit changed();
    }

private:
    bool m_dark;
};
