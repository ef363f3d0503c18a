#pragma once
// A view model over fakes with the real inference engine, for the main window's view tests.

#include "state/fakes/Fakes.h"

#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "model/PowerInferenceEngine.h"

#include <QWidget>

struct SidebarRig {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    FakeDiscovery *discovery = nullptr;
    FakeWiFi *wifi = nullptr;
    std::unique_ptr<RadarViewModel> viewModel;

    SidebarRig()
    {
        auto engine = std::make_unique<FakeDiscovery>();
        auto radio = std::make_unique<FakeWiFi>();
        discovery = engine.get();
        wifi = radio.get();
        RadarViewModel::Dependencies deps;
        deps.discovery = std::move(engine);
        deps.wifi = std::move(radio);
        deps.settings = &settings;
        deps.scheduler = scheduler;
        deps.infer = [](const DiscoveredHost &host, bool isDemo) {
            return PowerInferenceEngine::infer(host, isDemo);
        };
        deps.print = [](const QString &) {};
        viewModel = std::make_unique<RadarViewModel>(std::move(deps));
    }

    RadarViewModel &vm() { return *viewModel; }
};

// The text of a named label (QLabel or FittingLabel), or a marker when there is none.
inline QString textOf(const QWidget &root, const char *name)
{
    const auto *widget = root.findChild<QWidget *>(QLatin1String(name));
    return widget ? widget->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Shown in the window as it is laid out now (itself and every ancestor up to `root`).
inline bool shownIn(const QWidget &root, const char *name)
{
    const auto *widget = root.findChild<QWidget *>(QLatin1String(name));
    return widget && widget->isVisibleTo(&root);
}

// Freezes the shared animation clock for the life of a test, so pictures repeat.
struct FrozenAnimations {
    FrozenAnimations()
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0), Qt::UTC));
    }
    ~FrozenAnimations()
    {
        QVClock::instance().unfreeze();
        QVAppearance::instance().setScheme(QVColorScheme::light);
    }
};
