#pragma once
// A dashboard over fakes, with the real inference engine so the demonstration's devices have their
// categories and estimates, and a frozen animation clock.

#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVFonts.h"
#include "model/PowerInferenceEngine.h"
#include "state/fakes/Fakes.h"
#include "views/main/DashboardView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

struct DashboardRig {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    FakeDiscovery *discovery = nullptr;
    std::unique_ptr<RadarViewModel> viewModel;
    std::unique_ptr<DashboardView> view;

    explicit DashboardRig(QSize size = DashboardView::defaultContentSize)
    {
        QVFonts::load();
        QVClock::instance().freeze(QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC));
        auto engine = std::make_unique<FakeDiscovery>();
        discovery = engine.get();
        RadarViewModel::Dependencies deps;
        deps.discovery = std::move(engine);
        deps.wifi = std::make_unique<FakeWiFi>();
        deps.settings = &settings;
        deps.scheduler = scheduler;
        deps.infer = [](const DiscoveredHost &host, bool isDemo) {
            return PowerInferenceEngine::infer(host, isDemo);
        };
        deps.arguments = {QStringLiteral("ombrevalte")};
        deps.print = [](const QString &) {};
        viewModel = std::make_unique<RadarViewModel>(std::move(deps));
        view = std::make_unique<DashboardView>(*viewModel, scheduler);
        view->resize(size);
        view->show();
        QApplication::processEvents();
    }
    ~DashboardRig()
    {
        view.reset();
        QVClock::instance().unfreeze();
        QVAppearance::instance().setScheme(QVColorScheme::light);
    }

    RadarViewModel &vm() { return *viewModel; }

    template <typename T = QWidget> T *find(const QString &name) const { return view->findChild<T *>(name); }
    void click(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Lets animations end on the frozen clock.
    void settle(qint64 ms = 2000)
    {
        QVClock::instance().advance(ms);
        QApplication::processEvents();
    }
};
