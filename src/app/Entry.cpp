#include "app/Entry.h"

#include "app/AppIcon.h"
#include "app/FrameCallbackWait.h"

#include "app/MainWindow.h"
#include "app/OmbrevalteApp.h"
#include "app/PlatformPlugins.h"
#include "app/QtTexts.h"
#include "app/SessionInstance.h"
#include "app/SystemColorScheme.h"
#include "design/QVFonts.h"
#include "state/CommandLine.h"
#include "state/ConsoleText.h"
#include "state/LaunchArguments.h"
#include "state/PreferencesFile.h"
#include "state/ProductionServices.h"
#include "state/ProgramLauncher.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QLocale>
#include <QProcessEnvironment>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace ombrevalte_entry {

namespace {

// Every line the program writes has its control characters replaced: Qt's own messages quote options,
// environment values and names as they came.
void printTo(std::FILE *stream, const QString &text)
{
    std::fputs(console::safeLines(text).toLocal8Bit().constData(), stream);
    if (!text.endsWith(u'\n'))
        std::fputc('\n', stream);
}

// Qt ends the process with abort() when no platform plugin can start, for instance when DISPLAY names
// a server that does not answer; while the application object is being built such a fatal message is
// turned into the program's own explanation and an ordinary failure status.
QtMessageHandler previousHandler = nullptr;
bool buildingApplication = false;
command_line::DisplayEnvironment triedDisplay;

void explainPlatformFailure(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && buildingApplication) {
        printTo(stderr,
                command_line::unreachableDisplayMessage(triedDisplay, platform_plugins::installedKeys()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, console::safeLines(message));
    else
        printTo(stderr, message);
}

} // namespace

int run(int argc, char **argv, const Hooks &hooks)
{
    // The environment the user started the program with, before anything below sets a variable for
    // this process's own toolkit: every program started from here gets this one.
    const QProcessEnvironment userEnvironment = QProcessEnvironment::systemEnvironment();

    // --help and --version answer without a display, before Qt is touched.
    QStringList commandLine;
    for (int index = 0; index < argc; ++index)
        commandLine << QString::fromLocal8Bit(argv[index]);
    switch (launch::commandLineAction(commandLine)) {
    case launch::CommandLineAction::help:
        printTo(stdout, command_line::usageText());
        return 0;
    case launch::CommandLineAction::version:
        printTo(stdout, command_line::versionText());
        return 0;
    case launch::CommandLineAction::run:
        break;
    }
    triedDisplay = command_line::displayEnvironment(commandLine);
    if (!command_line::canShowWindows(triedDisplay)) {
        printTo(stderr, command_line::noDisplayMessage());
        return 1;
    }

    // Qt's Wayland platform reads its variables as it starts: the wait for late frames is set before.
    // Its client buffer integration is left to Qt, which draws a window's frame under mutter and weston
    // only once that integration has loaded.
    frame_callback_wait::install();
    previousHandler = qInstallMessageHandler(explainPlatformFailure);
    buildingApplication = true;
    QApplication application(argc, argv);
    buildingApplication = false;
    QApplication::setOrganizationName(QStringLiteral("Ombrevalte"));
    QApplication::setApplicationName(QStringLiteral("Ombrevalte"));
    QApplication::setApplicationVersion(QString::fromUtf8(ombrevalte::buildinfo::version));
    QApplication::setStyle(QStringLiteral("Fusion"));
    installApplicationIcon();
    // Numbers, money and dates are French whatever the user's own locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    loadQtFrenchTexts(application);

    // The packaged faces, so text renders the same on every machine.
    QVFonts::load();
    QApplication::setFont(QVFonts::font(13, QVFonts::Weight::regular));

    // Qt has taken its own arguments (-platform, -style…) out of the list by now.
    const QStringList arguments = QApplication::arguments();
    if (const QString ignored = command_line::ignoredArgumentsLine(launch::unknownArguments(arguments));
        !ignored.isEmpty())
        printTo(stderr, ignored);
    // One instance per session: a later start hands its arguments to the first and ends here, before
    // it reads the preferences or opens a window.
    std::unique_ptr<SessionInstance> session;
    if (sharesSession(arguments)) {
        session = std::make_unique<DBusSessionInstance>(QString::fromUtf8(ombrevalte::buildinfo::appId));
        if (session->claim(arguments) == SessionInstance::Claim::forwarded)
            return 0;
    }
    // Looked at before QSettings opens it: anything but a regular file is left untouched, and the
    // session starts with defaults that live in memory only.
    prefs::File preferences(prefs::File::standardPath());
    QSettings &settings = preferences.settings();
    if (const QString notice = preferences.startNotice(); !notice.isEmpty())
        printTo(stderr, QStringLiteral("Ombrevalte : ") + console::safe(notice));

    OmbrevalteApp::Options options;
    options.arguments = arguments;
    options.settings = &settings;
    options.systemScheme = std::make_unique<PortalColorScheme>();
    options.launcher = std::make_shared<ProcessLauncher>(userEnvironment);
    options.viewModel = production::makeViewModel(settings, arguments, options.launcher);
    options.updates = production::makeUpdateService();
    options.siteUrl = QUrl(QString::fromUtf8(ombrevalte::buildinfo::siteURL));

    OmbrevalteApp ombrevalte(std::move(options));
    if (session)
        QObject::connect(session.get(), &SessionInstance::secondStart, &ombrevalte,
                         &OmbrevalteApp::secondStart);
    if (hooks.mainWindowShown) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(&ombrevalte.mainWindow(), &MainWindow::contentShown, &ombrevalte,
                                 [&ombrevalte, once, hook = hooks.mainWindowShown] {
                                     QObject::disconnect(*once);
                                     hook(ombrevalte.mainWindow());
                                 });
    }
    ombrevalte.launch();
    return QApplication::exec();
}

} // namespace ombrevalte_entry
