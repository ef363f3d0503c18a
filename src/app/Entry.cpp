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
#include <QSettings>

#include <cstdio>

namespace ombrevalte_entry {

int run(int argc, char **argv, const Hooks &hooks)
{
    // On X, Qt hands each repaint to the server through shared memory and, before it paints the same
    // place again, waits for the server to have read it: one round trip per frame of the radar and the
    // pulses, which costs more than sending those few kilobytes over the connection. The user's own
    // choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    keepFillsOnMainThread();
    QApplication application(argc, argv);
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
