#pragma once

#include <QObject>

class QDBusVariant;

// Whether the desktop prefers a dark appearance: the source of the "system" choice.
class ColorSchemeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool prefersDark() const = 0;

signals:
    void changed();
};

// The desktop portal's "org.freedesktop.appearance" "color-scheme" setting, followed through its
// change signal. Until the portal answers, or without a portal, the lightness of the palette's
// window colour decides. The question is asked asynchronously so start-up never waits for D-Bus.
class PortalColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit PortalColorScheme(QObject *parent = nullptr);
    bool prefersDark() const override;

    // 1 prefers dark, 2 prefers light, anything else no preference.
    static std::optional<bool> darkFromPortalValue(uint value);

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setPortalValue(const QVariant &value);

    std::optional<bool> portalDark_;
};

// A fixed answer, for tests.
class FixedColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit FixedColorScheme(bool dark, QObject *parent = nullptr) : ColorSchemeSource(parent), dark_(dark) {}
    bool prefersDark() const override { return dark_; }
    void setDark(bool dark)
    {
        dark_ = dark;
        emit changed();
    }

private:
    bool dark_;
};
