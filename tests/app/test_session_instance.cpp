// One instance per session over a private session bus: the first start holds the name, a later one
// hands its arguments over and ends, and without a bus (or with a holder that does not answer) a
// start runs alone.
#include "PrivateBus.h"
#include "QtPrinters.h"

#include "app/SessionInstance.h"

#include <QDBusConnectionInterface>
#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString appId = QStringLiteral("fr.orvandelpradeck.ombrevalte");
using Claim = SessionInstance::Claim;

TEST(SessionInstance, TheFirstStartHoldsTheSessionAndLaterStartsHandTheirArgumentsOver)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    auto holder = std::make_unique<DBusSessionInstance>(appId, bus.connect(QStringLiteral("first")));
    DBusSessionInstance &first = *holder;
    QSignalSpy starts(&first, &SessionInstance::secondStart);
    EXPECT_EQ(first.claim({"ombrevalte"}), Claim::first);
    EXPECT_EQ(first.objectPath(), QStringLiteral("/fr/orvandelpradeck/ombrevalte"));

    DBusSessionInstance second(appId, bus.connect(QStringLiteral("second")));
    QSignalSpy secondsOwn(&second, &SessionInstance::secondStart);
    EXPECT_EQ(second.claim({"ombrevalte", "--demo", "--show=aide"}), Claim::forwarded);
    ASSERT_TRUE(starts.count() == 1 || starts.wait(3000));
    EXPECT_EQ(starts.at(0).at(0).toStringList(), QStringList({"ombrevalte", "--demo", "--show=aide"}));
    EXPECT_EQ(secondsOwn.count(), 0);

    // A launcher's activation through the freedesktop interface: no arguments, the window comes forward.
    QDBusConnection launcher = bus.connect(QStringLiteral("launcher"));
    QDBusMessage activate = QDBusMessage::createMethodCall(
        appId, first.objectPath(), QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("t")}};
    launcher.asyncCall(activate);
    ASSERT_TRUE(starts.wait(3000));
    EXPECT_EQ(starts.at(1).at(0).toStringList(), QStringList());

    // While the holder is there, no other start holds the session; once it has gone, the next one does.
    DBusSessionInstance third(appId, bus.connect(QStringLiteral("third")));
    EXPECT_EQ(third.claim({"ombrevalte"}), Claim::forwarded);
    holder.reset();
    EXPECT_EQ(third.claim({"ombrevalte"}), Claim::first);
}

TEST(SessionInstance, RunsAloneWithoutABusOrWhenTheHolderDoesNotAnswer)
{
    DBusSessionInstance nobus(
        appId,
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobus")));
    EXPECT_EQ(nobus.claim({"ombrevalte"}), Claim::alone);
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));

    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    // Something holds the name but has nothing behind it.
    QDBusConnection squatter = bus.connect(QStringLiteral("squatter"));
    ASSERT_TRUE(squatter.registerService(appId));
    DBusSessionInstance late(appId, bus.connect(QStringLiteral("late")));
    EXPECT_EQ(late.claim({"ombrevalte"}), Claim::alone);
}

TEST(SessionInstance, ASnapshotRunNeverSharesTheSession)
{
    EXPECT_TRUE(sharesSession({"ombrevalte"}));
    EXPECT_TRUE(sharesSession({"ombrevalte", "--demo", "--show", "help"}));
    EXPECT_FALSE(sharesSession({"ombrevalte", "--demo", "--snapshot", "out.png"}));
    EXPECT_FALSE(sharesSession({"ombrevalte", "--snapshot=out.png"}));
}

} // namespace
