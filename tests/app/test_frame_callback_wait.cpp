// The wait for the compositor's frames the program asks of Qt's Wayland platform: set on the Qt versions
// it was measured on, never over the user's own choice. Whether Qt still reads it is checked under
// weston (realdisplay frame_wait and frame_wait_user).
#include "app/FrameCallbackWait.h"

#include <QLibraryInfo>
#include <gtest/gtest.h>

namespace {
constexpr char variable[] = "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT";
} // namespace

TEST(FrameCallbackWait, MeasuredOnQtSixFourOnly)
{
    struct Case {
        QVersionNumber version;
        bool measured;
    };
    for (const Case &c : {Case{{6, 3, 2}, false}, Case{{6, 4, 0}, true}, Case{{6, 4, 2}, true},
                          Case{{6, 5, 0}, false}, Case{{6, 8, 1}, false}}) {
        SCOPED_TRACE(c.version.toString().toStdString());
        EXPECT_EQ(frame_callback_wait::measuredOn(c.version), c.measured);
    }
}

TEST(FrameCallbackWait, TheProgramsWaitUnlessTheUserChoseOne)
{
    const bool measured = frame_callback_wait::measuredOn(QLibraryInfo::version());
    struct Case {
        const char *user; // null: not set
        QByteArray expected;
    };
    for (const Case &c : {Case{nullptr, measured ? QByteArray("1000") : QByteArray()}, Case{"1", "1"},
                          Case{"0", "0"}, Case{"", ""}}) {
        SCOPED_TRACE(c.user ? c.user : "not set");
        if (c.user)
            qputenv(variable, c.user);
        else
            qunsetenv(variable);
        frame_callback_wait::install();
        EXPECT_EQ(qEnvironmentVariableIsSet(variable), c.user != nullptr || measured);
        EXPECT_EQ(qgetenv(variable), c.expected);
    }
    qunsetenv(variable);
}
