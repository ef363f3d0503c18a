#include "views/updates/DownloadOpener.h"

#include "state/ProgramLauncher.h"

DesktopDownloadOpener::DesktopDownloadOpener(std::shared_ptr<ProgramLauncher> launcher)
    : m_launcher(std::move(launcher))
{}

void DesktopDownloadOpener::open(const QUrl &url, Done done)
{
    m_launcher->openUrl(url, [done = std::move(done)](ProgramLauncher::Outcome outcome) {
        done(outcome == ProgramLauncher::Outcome::succeeded);
    });
}
