// Changes that cannot be written are told in the window where they were made: the settings popover
// for a tariff, the main window for a rename and for a session started without a usable file.
#include "state/fakes/Fakes.h"

#include "design/QVFonts.h"
#include "state/PreferencesFile.h"
#include "views/main/DashboardView.h"
#include "views/main/PreferencesBanner.h"
#include "views/main/SettingsPopover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A view model over a preferences file that is usable when the session starts, or a folder in its place.
struct PreferencesRig {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Ombrevalte.conf"));
    ViewModelRig model;

    explicit PreferencesRig(bool usable)
    {
        QVFonts::load();
        if (usable) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\nombrevalte.tariffPerKWh=0.2\n");
        } else {
            EXPECT_TRUE(QDir().mkdir(path));
        }
        model.preferences = std::make_unique<prefs::File>(path);
        model.make();
    }
    RadarViewModel &vm() { return *model.viewModel; }
    // The file gives way to a FIFO: every later save fails.
    void breakFile()
    {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
};

} // namespace

TEST(PreferencesNotice, ATariffThatCannotBeWrittenIsToldInThePopoverAsItIsChanged)
{
    PreferencesRig rig(true);
    FakeUpdateService updates;
    SettingsPopover popover(rig.vm(), updates, SettingsPopover::Links{[] {}, [] {}});
    popover.show();
    auto *notKept = popover.findChild<QLabel *>(QStringLiteral("preferencesNotKept"));
    ASSERT_TRUE(notKept);
    auto *slider = popover.findChild<QSlider *>();
    ASSERT_TRUE(slider);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_TRUE(rig.vm().preferencesKept());
    EXPECT_FALSE(notKept->isVisible());

    rig.breakFile();
    const double before = rig.vm().tariffPerKWh();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_GT(rig.vm().tariffPerKWh(), before); // the change holds for the session
    EXPECT_FALSE(rig.vm().preferencesKept());
    EXPECT_TRUE(notKept->isVisible());
}

TEST(PreferencesNotice, TheMainWindowSaysOnceThatChangesCannotBeKept)
{
    struct Case {
        const char *what;
        bool usable; // when the session starts
        const char *notice;
    };
    const Case cases[] = {
        {"a session started without a usable file", false, "n'est pas un fichier ordinaire"},
        {"a rename that cannot be written", true, "n'a pas pu être enregistré"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesRig rig(c.usable);
        DashboardView view(rig.vm(), rig.model.scheduler);
        view.resize(DashboardView::defaultContentSize);
        view.show();
        QApplication::processEvents();
        auto *banner = view.findChild<PreferencesBanner *>();
        ASSERT_TRUE(banner);
        if (c.usable) {
            EXPECT_FALSE(banner->isVisible());
            DiscoveredHost host;
            host.ipAddress = QStringLiteral("192.168.1.20");
            host.macAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
            rig.vm().rename(host, QStringLiteral("Salon"));
            QApplication::processEvents();
            EXPECT_FALSE(banner->isVisible());
            rig.breakFile();
            rig.vm().rename(host, QStringLiteral("Bureau"));
            QApplication::processEvents();
        }
        EXPECT_TRUE(banner->isVisible());
        EXPECT_TRUE(banner->notice().contains(QString::fromUtf8(c.notice))) << banner->notice().toStdString();
        QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(banner->isVisible());
    }
}
