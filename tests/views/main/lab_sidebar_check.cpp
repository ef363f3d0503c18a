// Runs inside the scanner namespace of the test lab (tests/lab/netlab.py run ... -- this program):
// a real scan through the production view model, then the sidebar must show the lab's interface,
// subnet and gateway in its rows and every lab host on its radar. Leaves the sidebar's picture in
// the views gallery. Exit 0 when all holds, 1 otherwise.
#include "PendingEvents.h"
#include "ViewsGallery.h"

#include "design/AuroraBackground.h"
#include "design/QVAppearance.h"
#include "state/ProductionServices.h"
#include "state/ProgramLauncher.h"
#include "state/RadarViewModel.h"
#include "views/devices/RadarScopeView.h"
#include "views/main/NetworkSidebarView.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QString textOf(const QWidget &root, const char *name)
{
    const auto *widget = root.findChild<QWidget *>(QLatin1String(name));
    return widget ? widget->property("text").toString() : QString();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QFile truthFile(qEnvironmentVariable("OMBREVALTE_LAB_TRUTH"));
    if (!truthFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "lab_sidebar_check: no lab description (run through netlab.py)\n");
        return 1;
    }
    const QJsonObject truth = QJsonDocument::fromJson(truthFile.readAll()).object();
    const QString interface = truth.value("interface").toString();
    const QString scannerIP = truth.value("scanner").toObject().value("ip").toString();
    const QString subnet = truth.value("subnet").toString();
    const QString gatewayIP = truth.value("gateway").toObject().value("ip").toString();
    // The lab's hosts, its gateway and the scanner itself.
    const qsizetype expectedDevices = truth.value("hosts").toArray().size() + 2;

    QTemporaryDir preferences;
    QSettings settings(preferences.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    const std::unique_ptr<RadarViewModel> viewModel = production::makeViewModel(
        settings, {QStringLiteral("ombrevalte")},
        std::make_shared<ProcessLauncher>(QProcessEnvironment::systemEnvironment()));
    // On the window's backdrop, the glass 306 wide with its shadow around it, as in the window.
    QWidget stage;
    stage.resize(346, 940);
    auto *backdrop = new AuroraBackground(&stage);
    backdrop->setGeometry(stage.rect());
    NetworkSidebarView sidebar(*viewModel, &stage);
    sidebar.setGeometry(QRect(20, 20, 306, 900));
    stage.show();

    viewModel->startScan();
    const bool finished =
        QTest::qWaitFor([&] { return viewModel->phase() == ScanPhase::completed(); }, 60000);

    QStringList problems;
    if (!finished)
        problems << QStringLiteral("the scan did not complete");
    auto expect = [&](const char *name, const QString &wanted) {
        const QString shown = textOf(sidebar, name);
        if (shown != wanted)
            problems
                << QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(QLatin1String(name), shown, wanted);
    };
    expect("sidebarInterfaceBadge", interface);
    expect("sidebarInterfaceValue", interface + QStringLiteral(" · ") + scannerIP);
    expect("sidebarSubnetValue", subnet);
    expect("sidebarGatewayValue", gatewayIP);
    expect("sidebarDeviceCount", deviceCountText(expectedDevices));
    if (sidebar.radar()->devices().size() != expectedDevices)
        problems << QStringLiteral("the radar shows %1 devices, expected %2")
                        .arg(sidebar.radar()->devices().size())
                        .arg(expectedDevices);
    for (const Device &device : viewModel->devices()) {
        if (!sidebar.radar()->dotCentre(device.id()))
            problems << QStringLiteral("no dot for %1").arg(device.id());
    }

    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        handlePendingEvents();
        viewsgallery::save(stage, QStringLiteral("sidebar-lab"), scheme);
    }
    for (const QString &problem : problems)
        std::fprintf(stderr, "lab_sidebar_check: %s\n", qPrintable(problem));
    std::fprintf(stderr, "lab_sidebar_check: %s\n", problems.isEmpty() ? "OK" : "problems found");
    return problems.isEmpty() ? 0 : 1;
}
