#pragma once

#include <QUrl>

// Hands a download address to the desktop's browser or handler.
class DownloadOpener
{
public:
    virtual ~DownloadOpener() = default;
    // Says whether the desktop really took the address.
    virtual bool open(const QUrl &url) = 0;
};

// The desktop's default handler (xdg-open and the like, through Qt).
class DesktopDownloadOpener final : public DownloadOpener
{
public:
    bool open(const QUrl &url) override;
};
