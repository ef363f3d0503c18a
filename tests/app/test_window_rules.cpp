#include "app/WindowRules.h"
#include "design/QVSheet.h"

#include <gtest/gtest.h>

namespace {

using windows::WindowFacts;

WindowFacts win(const char *identifier, bool visible = true, bool canBecomeMain = false,
                const char *className = "QWidget")
{
    return WindowFacts{QString::fromUtf8(identifier), QString::fromUtf8(className), visible, canBecomeMain};
}

TEST(WindowRules, SnapshotWindowChoice)
{
    const QList<WindowFacts> all = {
        win("qv.aux.help"),         win("qv.aux.about"),
        win("qv.aux.update"),       win("", true, false, "SettingsPopover"),
        win("qv.main", true, true),
    };
    struct Case {
        std::optional<QString> word;
        qsizetype expected;
    };
    const Case cases[] = {
        {"aide", 0}, {"FAQ", 0},      {"help", 0},        {"about", 1},    {"apropos", 1},
        {"maj", 2},  {"update", 2},   {"Settings", 3},    {"reglages", 3}, {"preferences", 3},
        {"main", 4}, {"à propos", 4}, {"mise-a-jour", 4}, {"", 4},         {std::nullopt, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word.value_or("<none>").toStdString());
        EXPECT_EQ(windows::snapshotWindow(all, c.word), c.expected);
    }
}

TEST(WindowRules, SnapshotFallbacksSkipHiddenWindows)
{
    // The named window is hidden: "qv.main" is next, then any main-capable one, then the first visible.
    EXPECT_EQ(windows::snapshotWindow({win("qv.aux.about", false), win("qv.main")}, QStringLiteral("about")),
              1);
    EXPECT_EQ(windows::snapshotWindow({win("qv.main", false), win("x"), win("y", true, true)}, std::nullopt),
              2);
    EXPECT_EQ(windows::snapshotWindow({win("qv.main", false), win("x", false), win("y")}, std::nullopt), 2);
    EXPECT_FALSE(windows::snapshotWindow({win("qv.main", false)}, std::nullopt));
    EXPECT_FALSE(windows::snapshotWindow({}, QStringLiteral("main")));
}

TEST(WindowRules, StylingSkipsAuxiliaryAndNonMainWindows)
{
    EXPECT_TRUE(windows::shouldStyle(win("", true, true)));
    EXPECT_TRUE(windows::shouldStyle(win("qv.main", true, true)));
    EXPECT_TRUE(windows::shouldStyle(win("custom", true, true)));
    EXPECT_FALSE(windows::shouldStyle(win("qv.aux.help", true, true)));
    EXPECT_FALSE(windows::shouldStyle(win("qv.aux.update", true, true)));
    EXPECT_FALSE(windows::shouldStyle(win("", true, false)));
}

TEST(WindowRules, StillAtMinimumThreshold)
{
    EXPECT_TRUE(windows::isStillAtMinimum({1120, 720}));
    EXPECT_TRUE(windows::isStillAtMinimum({1120.5, 720.5}));
    EXPECT_TRUE(windows::isStillAtMinimum({640, 480}));
    EXPECT_FALSE(windows::isStillAtMinimum({1120.6, 700}));
    EXPECT_FALSE(windows::isStillAtMinimum({1000, 720.6}));
}

TEST(WindowRules, OffscreenRepair)
{
    const QRectF small(0, 0, 1200, 800);
    const QRectF large(0, 30, 2560, 1400);
    // Entirely off the screen: the size is bounded by the visible area minus the margin.
    EXPECT_EQ(windows::offscreenRepairSize(small, QRectF(3000, 3000, 1280, 840)), QSizeF(1120, 720));
    EXPECT_EQ(windows::offscreenRepairSize(large, QRectF(-3000, 100, 1280, 840)), QSizeF(1280, 840));
    // 150 visible pixels of height is too little; 160 is enough.
    EXPECT_TRUE(windows::offscreenRepairSize(large, QRectF(100, 1430 - 150, 1280, 840)));
    EXPECT_FALSE(windows::offscreenRepairSize(large, QRectF(100, 1430 - 160, 1280, 840)));
    // A title bar above the visible top.
    EXPECT_TRUE(windows::offscreenRepairSize(large, QRectF(100, 10, 1280, 840)));
    EXPECT_FALSE(windows::offscreenRepairSize(large, QRectF(100, 30, 1280, 840)));
}

} // namespace

// 1920×1080 at 150 % leaves 1280×720 logical pixels (less a desktop's bars); 1366×768 at 100 %
// leaves 1366×768. The window's smallest size (1120×720 of content and its menu bar) and its first
// size never ask for more than that.
TEST(WindowRules, MainWindowSizesFitTheRoomTheScreenGives)
{
    struct Case {
        const char *what;
        QSize wanted, room, expected;
    };
    const QSize minimum(1120, 742), first(1280, 862);
    const Case cases[] = {
        {"a large screen bounds nothing", minimum, QSize(2560, 1400), minimum},
        {"1920x1080 at 150 %, smallest", minimum, QSize(1280, 720), QSize(1120, 720)},
        {"1920x1080 at 150 % under a 32 px bar and a frame", minimum, QSize(1274, 656), QSize(1120, 656)},
        {"1920x1080 at 150 %, first size", first, QSize(1280, 720), QSize(1280, 720)},
        {"1366x768 at 100 %, first size", first, QSize(1366, 768), QSize(1280, 768)},
        {"1366x768 at 100 %, smallest", minimum, QSize(1366, 768), minimum},
        {"a narrow screen", minimum, QSize(1024, 768), QSize(1024, 742)},
        {"no screen known", minimum, QSize(), minimum},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(windows::fittedToRoom(c.wanted, c.room), c.expected);
    }
    // Only a screen users see bounds the window; a snapshot without a display keeps its sizes.
    EXPECT_TRUE(windows::screenBoundsWindows("xcb"));
    EXPECT_TRUE(windows::screenBoundsWindows("wayland"));
    EXPECT_TRUE(windows::screenBoundsWindows("wayland-egl"));
    EXPECT_FALSE(windows::screenBoundsWindows("offscreen"));
    EXPECT_FALSE(windows::screenBoundsWindows("minimal"));
}

TEST(WindowRules, FixedSizeWindows)
{
    struct Case {
        Qt::WindowType type;
        QSize minimum, maximum;
        bool fixed;
    };
    const QSize sheet(370, 263);
    const Case cases[] = {
        {Qt::Dialog, sheet, sheet, true},
        {Qt::Window, QSize(560, 640), QSize(560, 640), true},
        {Qt::Sheet, sheet, sheet, true},
        {Qt::Window, QSize(880, 600), QSize(16777215, 16777215), false}, // the help window
        {Qt::Dialog, sheet, QSize(370, 264), false},
        {Qt::Dialog, QSize(0, 0), QSize(0, 0), false},
        {Qt::Popup, sheet, sheet, false},
        {Qt::ToolTip, sheet, sheet, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.type) << " " << c.minimum.width() << "x" << c.minimum.height());
        EXPECT_EQ(windows::isFixedSize(c.type, c.minimum, c.maximum), c.fixed);
    }
}

TEST(WindowRules, FixedSizeFlagsOfferNoMaximise)
{
    const Qt::WindowFlags given[] = {
        Qt::Dialog, Qt::Window, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint,
        Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint, Qt::Sheet};
    for (const Qt::WindowFlags flags : given) {
        const Qt::WindowFlags fixed = windows::fixedSizeFlags(flags);
        SCOPED_TRACE(int(flags));
        EXPECT_EQ(fixed & Qt::WindowType_Mask, flags & Qt::WindowType_Mask);
        EXPECT_FALSE(fixed & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowFullscreenButtonHint));
        EXPECT_TRUE(fixed & Qt::CustomizeWindowHint);
        EXPECT_TRUE(fixed & Qt::WindowTitleHint);
        EXPECT_TRUE(fixed & Qt::WindowCloseButtonHint);
        EXPECT_EQ(bool(fixed & Qt::WindowStaysOnTopHint), bool(flags & Qt::WindowStaysOnTopHint));
    }
}

TEST(WindowRules, MaximisedFixedWindowsGoBack)
{
    const QSize fixed(560, 640);
    // The largest size told to the server: the window's own on X and under GNOME's and KDE's
    // compositors (kwin then draws no maximise button, mutter offers none); none under another
    // Wayland compositor, where the compositor's maximised size must be taken before the window
    // goes back.
    struct Case {
        bool wayland;
        const char *desktop;
        bool bounded;
    };
    const Case cases[] = {
        {false, "", true},
        {false, "KDE", true},
        {false, "XFCE", true},
        {true, "KDE", true},
        {true, "GNOME", true},
        {true, "ubuntu:GNOME", true},
        {true, "gnome", true},
        {true, "", false},
        {true, "weston", false},
        {true, "sway", false},
        {true, "GNOME-Flashback:GNOME", true},
        {true, "X-Generic", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.wayland ? "wayland " : "x ") + c.desktop);
        const QSize told = windows::platformMaximum(fixed, c.wayland, QString::fromLatin1(c.desktop));
        if (c.bounded) {
            EXPECT_EQ(told, fixed);
        } else {
            EXPECT_GT(told.width(), 10000);
            EXPECT_GT(told.height(), 10000);
        }
    }
    EXPECT_FALSE(windows::needsPuttingBack(Qt::WindowNoState));
    EXPECT_FALSE(windows::needsPuttingBack(Qt::WindowActive));
    EXPECT_FALSE(windows::needsPuttingBack(Qt::WindowMinimized));
    EXPECT_TRUE(windows::needsPuttingBack(Qt::WindowMaximized));
    EXPECT_TRUE(windows::needsPuttingBack(Qt::WindowMaximized | Qt::WindowActive));
    EXPECT_TRUE(windows::needsPuttingBack(Qt::WindowFullScreen));
}

TEST(WindowRules, SheetsAreWindowModalDialogsOverAHost)
{
    EXPECT_TRUE(QVSheet::isSheetWindow(Qt::Dialog, Qt::WindowModal, true));
    EXPECT_TRUE(QVSheet::isSheetWindow(Qt::Sheet, Qt::WindowModal, true));
    EXPECT_FALSE(QVSheet::isSheetWindow(Qt::Dialog, Qt::WindowModal, false));
    EXPECT_FALSE(QVSheet::isSheetWindow(Qt::Dialog, Qt::ApplicationModal, true));
    EXPECT_FALSE(QVSheet::isSheetWindow(Qt::Dialog, Qt::NonModal, true));
    EXPECT_FALSE(QVSheet::isSheetWindow(Qt::Popup, Qt::WindowModal, true));
    EXPECT_FALSE(QVSheet::isSheetWindow(Qt::Window, Qt::WindowModal, true));
}
