#pragma once
// The application object over fakes, built the way the entry point builds it.

#include "state/fakes/FakeProgramLauncher.h"
#include "state/fakes/Fakes.h"

#include "app/MainWindow.h"
#include "app/OmbrevalteApp.h"
#include "app/SystemColorScheme.h"

#include <QAction>
#include <QApplication>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FakeUpdates : public FakeUpdateService {};

class ApplicationTest : public ::testing::Test {
public:
    ViewModelRig rig;
    FakeUpdates *updates = nullptr;
    FixedColorScheme *system = nullptr;
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    std::unique_ptr<OmbrevalteApp> app;

    // `updateService` replaces the fake update service (then `updates` stays null).
    OmbrevalteApp &make(QStringList arguments = {"ombrevalte"},
                        std::unique_ptr<UpdateService> updateService = {})
    {
        rig.make(arguments);
        OmbrevalteApp::Options options;
        options.arguments = arguments;
        options.settings = rig.settings.get();
        auto scheme = std::make_unique<FixedColorScheme>(false);
        system = scheme.get();
        options.systemScheme = std::move(scheme);
        options.viewModel = std::move(rig.viewModel);
        if (updateService) {
            options.updates = std::move(updateService);
        } else {
            auto fakeUpdates = std::make_unique<FakeUpdates>();
            updates = fakeUpdates.get();
            options.updates = std::move(fakeUpdates);
        }
        options.scheduler = rig.scheduler;
        options.siteUrl = QUrl("https://example.invalid/logiciels/");
        // Nothing a test presses starts a real browser.
        options.launcher = launcher;
        app = std::make_unique<OmbrevalteApp>(std::move(options));
        return *app;
    }
    void TearDown() override
    {
        app.reset();
        QApplication::closeAllWindows();
    }

    QAction *action(const char *name) { return app->mainWindow().findChild<QAction *>(QLatin1String(name)); }
    QWidget *window(const char *identifier)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(identifier))
                return w;
        return nullptr;
    }
};

} // namespace
