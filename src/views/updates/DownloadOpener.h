#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class ProgramLauncher;

// Hands a download address to the desktop's browser or handler.
class DownloadOpener {
public:
    using Done = std::function<void(bool opened)>;
    virtual ~DownloadOpener() = default;
    // Calls `done` once, from the event loop, with whether the desktop really took the address.
    virtual void open(const QUrl &url, Done done) = 0;
};

// The desktop's default handler (xdg-open), which says by its exit status whether a browser took
// the address: starting it is not enough, since with no browser it starts and fails.
class DesktopDownloadOpener final : public DownloadOpener {
public:
    explicit DesktopDownloadOpener(std::shared_ptr<ProgramLauncher> launcher);
    void open(const QUrl &url, Done done) override;

private:
    std::shared_ptr<ProgramLauncher> m_launcher;
};
