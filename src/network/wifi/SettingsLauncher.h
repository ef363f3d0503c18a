#pragma once

#include <QObject>
#include <QStringList>

// Opens a page of the desktop's settings by running a program. Returns whether
// the program could be started. The application hands in the one that starts programs for it.
class SettingsLauncher {
public:
    virtual ~SettingsLauncher() = default;
    virtual bool launch(const QString &program, const QStringList &arguments) = 0;
};

// The two settings pages the Wi-Fi menu opens, each as candidate commands
// tried in order until one starts.
struct SettingsCommands {
    QList<QStringList> location{{QStringLiteral("gnome-control-center"), QStringLiteral("location")},
                                {QStringLiteral("gnome-control-center"), QStringLiteral("privacy")}};
    QList<QStringList> wifi{{QStringLiteral("gnome-control-center"), QStringLiteral("wifi")},
                            {QStringLiteral("nm-connection-editor")}};
};
