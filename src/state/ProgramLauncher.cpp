#include "state/ProgramLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The desktop's handler for an address, as freedesktop.org names it.
const QString desktopOpener = QStringLiteral("xdg-open");

} // namespace

void ProgramLauncher::openUrl(const QUrl &url, Done done)
{
    run(desktopOpener, {url.toString(QUrl::FullyEncoded)}, std::move(done));
}

void ProgramLauncher::openUrlDetached(const QUrl &url)
{
    startDetached(desktopOpener, {url.toString(QUrl::FullyEncoded)});
}

ProcessLauncher::ProcessLauncher(QProcessEnvironment environment, QObject *parent)
    : QObject(parent), m_environment(std::move(environment))
{}

ProcessLauncher::~ProcessLauncher()
{
    // Destroying a QProcess kills its program; one still running (a handler that waits for the
    // browser it started) is let go instead, answering no one, and goes once its program has ended.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        process->disconnect();
        process->setParent(nullptr);
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
}

QString ProcessLauncher::resolved(const QString &program) const
{
    if (program.contains(u'/'))
        return QFileInfo(program).isExecutable() ? program : QString();
    // QProcess would search Ombrevalte's own PATH; the child's is the one that counts.
    const QStringList path =
        m_environment.value(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    return path.isEmpty() ? QString() : QStandardPaths::findExecutable(program, path);
}

bool ProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    const QString executable = resolved(program);
    if (executable.isEmpty())
        return false;
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setProcessEnvironment(m_environment);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

void ProcessLauncher::run(const QString &program, const QStringList &arguments, Done done)
{
    const QString executable = resolved(program);
    if (executable.isEmpty()) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(Outcome::missing); });
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(executable);
    process->setArguments(arguments);
    process->setProcessEnvironment(m_environment);
    // The program and whatever it starts (a browser) may outlive the wait: nothing of theirs is
    // read, so nothing can fill a pipe and stall them; their messages go where Ombrevalte's go.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto answer = std::make_shared<Done>(std::move(done));
    connect(process, &QProcess::finished, this, [process, answer](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (*answer)
            std::exchange(*answer, nullptr)(
                status == QProcess::NormalExit && exitCode == 0 ? Outcome::succeeded : Outcome::failed);
    });
    // Queued: a start that fails reports it from within start(), and the caller hears from the loop.
    connect(
        process, &QProcess::errorOccurred, this,
        [process, answer](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return; // a crash ends in finished() as well
            process->deleteLater();
            if (*answer)
                std::exchange(*answer, nullptr)(Outcome::failed);
        },
        Qt::QueuedConnection);
    process->start();
}
