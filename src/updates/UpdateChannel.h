#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace ombrevalte::updates {

// The launch arguments of the process (program path first), captured on the
// first call and never refreshed.
namespace UpdateLaunchOptions {
QStringList arguments();
}

// What the installed application says about itself (name and version), read
// from the build; tests give other values or none.
struct UpdateBundleInfo {
    std::optional<QString> name;
    std::optional<QString> shortVersion;

    static UpdateBundleInfo fromBuild();
};

// Where the version file lives and which version is installed, worked out
// from the launch arguments, the bundle information and the default software
// page. Nothing here is stored and nothing fails: a value that cannot be
// formed is absent.
class UpdateChannel {
public:
    explicit UpdateChannel(QStringList arguments, UpdateBundleInfo bundle = UpdateBundleInfo::fromBuild(),
                           QString defaultSiteURL = defaultSiteURLString());
    // The channel of this process: its captured arguments and the build.
    static UpdateChannel fromProcess();
    // The publisher's software page of this build.
    static QString defaultSiteURLString();

    // Address of the version file: "--update-url=" when it parses, else the
    // software page + product key + "-version.json". Absent when the text does
    // not parse or the address is neither https nor http to loopback.
    std::optional<QUrl> activeFeedURL() const;
    // Software page, always ending in "/".
    QString siteURLString() const;
    // Product key; "ombrevalte" unless "--app-name=" gives one.
    QString appName() const;
    // Product name shown to the user.
    QString appDisplayName() const;
    // Installed version as text, neither trimmed nor checked.
    QString currentVersionText() const;

    // True when one argument equals the flag exactly.
    bool hasFlag(const QString &flag) const;
    const QStringList &arguments() const { return m_arguments; }

private:
    // The value of the option whose "--name=" prefix is given, written either "--name=value" or
    // "--name value", from its first occurrence.
    std::optional<QString> prefixValue(const QString &prefix) const;

    QStringList m_arguments;
    UpdateBundleInfo m_bundle;
    QString m_defaultSiteURL;
};

namespace UpdateFlags {
inline const QString simulateUpdate = QStringLiteral("--simulate-update");
inline const QString noUpdateCheck = QStringLiteral("--no-update-check");
inline const QString updateLog = QStringLiteral("--update-log");
} // namespace UpdateFlags

} // namespace ombrevalte::updates
