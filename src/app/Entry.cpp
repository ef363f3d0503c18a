#include "app/Entry.h"

#include "app/AppIcon.h"
#include "app/InlineFills.h"

#include "app/MainWindow.h"
#include "app/OmbrevalteApp.h"
#include "state/PreferencesFile.h"
#include "state/ProductionServices.h"
#include "state/ConsoleText.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"
#include "app/SystemColorScheme.h"
#include "design/QVFonts.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QLocale>
#include <QOpenGLContext>
#include <QSettings>

#include <cstdio>

namespace ombrevalte_entry {

namespace {

// Nothing here draws with OpenGL, yet Qt's Wayland platform loads its EGL client buffer integration
// (Mesa, LLVM: some 55 MB resident) as soon as anything asks whether OpenGL is there. Naming no
// integration that exists keeps the windows on shared-memory buffers, as they are anyway. The user's
// own choice stands. Returns whether it chose.
bool keepWaylandOffGL()
{
    if (qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"))
        return false;
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
    return true;
}

QtMessageHandler previousHandler = nullptr;

void quietAboutBuffers(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "qt.qpa.wayland") == 0
        && message.contains(QLatin1String("client buffer integration")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Qt looks the integration up once, at the first question, and warns that "none" is none: the
// question is asked here, where that warning is expected and kept off the console.
void settleWaylandBuffers()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    previousHandler = qInstallMessageHandler(quietAboutBuffers);
    (void)QOpenGLContext::supportsThreadedOpenGL();
    qInstallMessageHandler(previousHandler);
}

} // namespace

int run(int argc, char **argv, const Hooks &hooks)
{
    // On X, Qt hands each repaint to the server through shared memory and, before it paints the same
    // place again, waits for the server to have read it: one round trip per frame of the radar and the
    // pulses, which costs more than sending those few kilobytes over the connection. The user's own
    // choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    keepFillsOnMainThread();
    const bool noGL = keepWaylandOffGL();
    QApplication application(argc, argv);
    if (noGL)
        settleWaylandBuffers();
    QApplication::setOrganizationName(QStringLiteral("Ombrevalte"));
    QApplication::setApplicationName(QStringLiteral("Ombrevalte"));
    QApplication::setApplicationVersion(QString::fromUtf8(ombrevalte::buildinfo::version));
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (!paintsOnMainThreadOnly())
        qWarning("Ombrevalte: large fills still go through Qt's thread pool");
    installApplicationIcon();
    // Numbers, money and dates are French whatever the user's own locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // The packaged faces, so text renders the same on every machine.
    QVFonts::load();
    QApplication::setFont(QVFonts::font(13, QVFonts::Weight::regular));

    const QStringList arguments = QApplication::arguments();
    // Looked at before QSettings opens it: anything but a regular file is left untouched, and the
    // session starts with defaults that live in memory only.
    prefs::File preferences(prefs::File::standardPath());
    QSettings &settings = preferences.settings();
    if (const QString notice = preferences.startNotice(); !notice.isEmpty())
        std::fprintf(stderr, "Ombrevalte : %s\n", console::safe(notice).toUtf8().constData());

    OmbrevalteApp::Options options;
    options.arguments = arguments;
    options.settings = &settings;
    options.systemScheme = std::make_unique<PortalColorScheme>();
    options.viewModel = production::makeViewModel(settings, arguments);
    options.updates = production::makeUpdateService();
    options.siteUrl = QUrl(QString::fromUtf8(ombrevalte::buildinfo::siteURL));

    OmbrevalteApp ombrevalte(std::move(options));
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
