#include "app/OmbrevalteApp.h"
#include "app/ProductionServices.h"
#include "app/RadarViewModel.h"
#include "app/Services.h"
#include "app/SystemColorScheme.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ombrevalte"));
    QApplication::setApplicationName(QStringLiteral("Ombrevalte"));
    QApplication::setApplicationVersion(QStringLiteral(OMBREVALTE_VERSION));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Numbers, money and dates are French whatever the user's own locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    const QStringList arguments = QApplication::arguments();
    QSettings settings;

    OmbrevalteApp::Options options;
    options.arguments = arguments;
    options.settings = &settings;
    options.systemScheme = std::make_unique<PortalColorScheme>();
    options.viewModel = production::makeViewModel(settings, arguments);
    options.updates = production::makeUpdateService();
    options.siteUrl = QUrl(QStringLiteral(OMBREVALTE_SITE_URL));

    OmbrevalteApp ombrevalte(std::move(options));
    ombrevalte.launch();
    return QApplication::exec();
}
