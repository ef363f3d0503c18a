#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

#include <functional>

// Starts the other programs Ombrevalte runs: the desktop's handler for an address (xdg-open, which
// starts the browser) and the desktop's settings. Each gets the environment the user started
// Ombrevalte with, never what Ombrevalte set for its own toolkit, since a browser or a settings tool
// built on the same toolkit would obey it too.
class ProgramLauncher {
public:
    // How a program that was waited for ended.
    enum class Outcome {
        succeeded, // exit status 0
        failed,    // any other status, a crash, or a start that failed
        missing,   // no such program on the user's PATH
    };
    using Done = std::function<void(Outcome)>;

    virtual ~ProgramLauncher() = default;
    // Starts `program` and does not wait for it. Returns whether it started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Starts `program` and calls `done` once from the event loop with how it ended; a program that
    // cannot be found or started answers the same way, never from within this call.
    virtual void run(const QString &program, const QStringList &arguments, Done done) = 0;

    // Hands `url` to the desktop's handler and reports whether the handler said it opened.
    void openUrl(const QUrl &url, Done done);
    // Hands `url` to the desktop's handler without waiting for its answer.
    void openUrlDetached(const QUrl &url);
};

// Real processes with a fixed environment, programs looked up on that environment's PATH. Programs
// still running when the launcher goes are left to run: they belong to the user's desktop now.
class ProcessLauncher final : public QObject, public ProgramLauncher {
    Q_OBJECT
public:
    explicit ProcessLauncher(QProcessEnvironment environment, QObject *parent = nullptr);
    ~ProcessLauncher() override;

    bool startDetached(const QString &program, const QStringList &arguments) override;
    void run(const QString &program, const QStringList &arguments, Done done) override;

    const QProcessEnvironment &environment() const { return m_environment; }

private:
    QString resolved(const QString &program) const;

    QProcessEnvironment m_environment;
};
