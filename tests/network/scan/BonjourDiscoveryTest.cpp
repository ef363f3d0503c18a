#include "network/scan/BonjourDiscovery.h"
#include "network/scan/fakes/FakeBonjourBrowser.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ombrevalte;
using namespace std::chrono_literals;

namespace {

BonjourInstance instance(const QString &name, const QString &type = QStringLiteral("_ipp._tcp"))
{
    return {name, type, QStringLiteral("local"), 2, 0};
}

class BonjourDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        discovery.onUpdate = [this](QList<BonjourService> services) { updates.append(services); };
        // Published on the next turn of the loop, so that `settle` sees it.
        discovery.setPublishInterval(0ms);
    }

    QList<BonjourService> allPublished() const
    {
        QList<BonjourService> all;
        for (const auto &update : updates)
            all += update;
        return all;
    }

    // The fake browser reports through posted events only: a few turns deliver them all.
    void settle()
    {
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeBonjourBrowser> browser = std::make_shared<FakeBonjourBrowser>();
    BonjourDiscovery discovery{browser};
    QList<QList<BonjourService>> updates;
};

} // namespace

TEST_F(BonjourDiscoveryTest, BrowsesTheTwentySixTypesOncePerStart)
{
    EXPECT_EQ(BonjourDiscovery::serviceTypes.size(), 26);
    EXPECT_EQ(BonjourDiscovery::serviceTypes.first(), QStringLiteral("_airplay._tcp."));
    EXPECT_EQ(BonjourDiscovery::serviceTypes.last(), QStringLiteral("_http._tcp."));
    for (const QString &type : BonjourDiscovery::serviceTypes)
        EXPECT_TRUE(type.endsWith(QLatin1Char('.'))) << type.toStdString();

    discovery.start();
    discovery.start();
    EXPECT_EQ(browser->startCount(), 1);
    EXPECT_EQ(browser->browsedTypes(), BonjourDiscovery::serviceTypes);
    discovery.stop();
    discovery.stop();
    EXPECT_FALSE(browser->isBrowsing());
}

TEST_F(BonjourDiscoveryTest, ResolvesOncePerKeyAndPublishesEveryResolvedService)
{
    browser->answers.insert(instance(QStringLiteral("Imprimante")).key(),
                            {{QStringLiteral("192.168.1.30")}, 631});
    browser->answers.insert(instance(QStringLiteral("Imprimante"), QStringLiteral("_http._tcp")).key(),
                            {{QStringLiteral("192.168.1.30")}, 0});
    browser->answers.insert(instance(QStringLiteral("Salon")).key(), {{QStringLiteral("192.168.1.9")}, 80});
    discovery.start();
    browser->announce(instance(QStringLiteral("Salon")));
    browser->announce(instance(QStringLiteral("Imprimante")));
    browser->announce(instance(QStringLiteral("Imprimante")));
    browser->announce(instance(QStringLiteral("Imprimante"), QStringLiteral("_http._tcp")));
    settle();

    EXPECT_EQ(browser->resolveRequests(), 3);
    ASSERT_EQ(updates.size(), 1) << "answers of one turn are published together";
    const QList<BonjourService> last = updates.last();
    ASSERT_EQ(last.size(), 3);
    // Address text order: "192.168.1.30" sorts before "192.168.1.9"; then by name.
    EXPECT_EQ(last[0].ipAddress, QStringLiteral("192.168.1.30"));
    EXPECT_EQ(last[2].name, QStringLiteral("Salon"));
    EXPECT_EQ(last[2].port, 80);
    for (const auto &service : last) {
        if (service.type == QLatin1String("_http._tcp")) {
            EXPECT_FALSE(service.port) << "port 0 is no port";
        }
    }
    EXPECT_EQ(discovery.resolverCount(), 0);

    // A reported-again instance is not resolved again before the next start.
    browser->announce(instance(QStringLiteral("Salon")));
    settle();
    EXPECT_EQ(browser->resolveRequests(), 3);
}

TEST_F(BonjourDiscoveryTest, OnlyAPrivateIPv4AddressIsTaken)
{
    struct Case {
        QStringList addresses;
        std::optional<QString> expected;
    };
    const QList<Case> cases = {
        {{QStringLiteral("169.254.3.4"), QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5")},
         QStringLiteral("192.168.1.20")},
        {{QStringLiteral("fe80::1"), QStringLiteral("8.8.8.8"), QStringLiteral("127.0.0.1")}, std::nullopt},
        {{}, std::nullopt},
        {{QStringLiteral("<b>10.0.0.1</b>"), QStringLiteral("172.16.0.4")}, QStringLiteral("172.16.0.4")},
    };
    discovery.start();
    int number = 0;
    for (const auto &c : cases) {
        const BonjourInstance found = instance(QStringLiteral("Service %1").arg(++number));
        browser->answerAutomatically = false;
        browser->announce(found);
        settle();
        const qsizetype before = updates.size();
        browser->answer(found.key(), c.addresses, 80);
        settle();
        SCOPED_TRACE(c.addresses.join(QLatin1Char(' ')).toStdString());
        if (c.expected) {
            ASSERT_EQ(updates.size(), before + 1);
            EXPECT_TRUE(
                std::any_of(updates.last().begin(), updates.last().end(), [&](const BonjourService &s) {
                    return s.name == found.name && s.ipAddress == c.expected;
                }));
        } else {
            EXPECT_EQ(updates.size(), before) << "no address: no update";
        }
    }
    EXPECT_EQ(discovery.knownServices().size(), 4);
}

TEST_F(BonjourDiscoveryTest, AtTheLimitInstancesWaitAndAreResolvedLater)
{
    browser->answerAutomatically = false;
    discovery.start();
    for (int i = 0; i < 66; ++i)
        browser->announce(instance(QStringLiteral("Ampoule %1").arg(i), QStringLiteral("_hue._tcp")));
    settle();
    EXPECT_EQ(discovery.resolverCount(), 64);
    EXPECT_EQ(discovery.waitingCount(), 2);
    EXPECT_EQ(discovery.knownServices().size(), 64);

    browser->fail(instance(QStringLiteral("Ampoule 0"), QStringLiteral("_hue._tcp")).key());
    EXPECT_EQ(discovery.resolverCount(), 64);
    EXPECT_EQ(discovery.waitingCount(), 1);
    EXPECT_TRUE(browser->pendingResolutions().contains(
        instance(QStringLiteral("Ampoule 64"), QStringLiteral("_hue._tcp")).key()));
}

TEST_F(BonjourDiscoveryTest, AFloodIsPublishedInFewUpdatesOfNewServicesOnly)
{
    discovery.setPublishInterval(50ms);
    const int flood = 300;
    for (int i = 0; i < flood; ++i) {
        const BonjourInstance page = instance(QStringLiteral("Page %1").arg(i), QStringLiteral("_http._tcp"));
        browser->answers.insert(page.key(), {{QStringLiteral("192.168.1.77")}, 80});
        browser->announced.append(page);
    }
    discovery.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return allPublished().size() == flood; }, 5000));
    EXPECT_LE(updates.size(), 5) << "one publication per interval, not one per answer";
    QSet<QString> names;
    for (const auto &service : allPublished())
        names.insert(service.name);
    EXPECT_EQ(names.size(), flood) << "each service published once";

    // A later answer publishes itself alone.
    const qsizetype before = updates.size();
    browser->answerAutomatically = false;
    browser->announce(instance(QStringLiteral("Tardive")));
    settle();
    browser->answer(instance(QStringLiteral("Tardive")).key(), {QStringLiteral("192.168.1.78")}, 631);
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.size() == before + 1; }, 1000));
    ASSERT_EQ(updates.last().size(), 1);
    EXPECT_EQ(updates.last()[0].name, QStringLiteral("Tardive"));
}

TEST_F(BonjourDiscoveryTest, OneScanAcceptsABoundedNumberOfInstances)
{
    browser->answerAutomatically = false;
    discovery.start();
    const int flood = BonjourDiscovery::maxInstancesPerScan + 100;
    for (int i = 0; i < flood; ++i)
        browser->announce(instance(QStringLiteral("Page %1").arg(i), QStringLiteral("_http._tcp")));
    settle();
    EXPECT_EQ(discovery.resolverCount(), BonjourDiscovery::maxConcurrentResolvers);
    EXPECT_EQ(discovery.waitingCount(),
              BonjourDiscovery::maxInstancesPerScan - BonjourDiscovery::maxConcurrentResolvers);
    // Every accepted instance is resolved in the end; the rest of the flood never is.
    for (int i = 0; i < flood; ++i)
        browser->fail(instance(QStringLiteral("Page %1").arg(i), QStringLiteral("_http._tcp")).key());
    EXPECT_EQ(browser->resolveRequests(), BonjourDiscovery::maxInstancesPerScan);
    EXPECT_EQ(discovery.waitingCount(), 0);

    // The next scan accepts again.
    discovery.stop();
    discovery.start();
    browser->announce(instance(QStringLiteral("Page 0"), QStringLiteral("_http._tcp")));
    settle();
    EXPECT_EQ(discovery.resolverCount(), 1);
}

TEST_F(BonjourDiscoveryTest, StopHandsOverWhatIsResolvedButNotYetPublished)
{
    discovery.setPublishInterval(10s);
    browser->answers.insert(instance(QStringLiteral("Salon")).key(), {{QStringLiteral("192.168.1.9")}, 80});
    browser->announced = {instance(QStringLiteral("Salon"))};
    discovery.start();
    settle();
    EXPECT_TRUE(updates.isEmpty());
    discovery.stop();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0][0].name, QStringLiteral("Salon"));
    discovery.stop();
    EXPECT_EQ(updates.size(), 1);
}

TEST_F(BonjourDiscoveryTest, UnansweredResolutionsEndAtTheTimeLimit)
{
    discovery.setResolveTimeout(30ms);
    browser->answerAutomatically = false;
    discovery.start();
    browser->announce(instance(QStringLiteral("Muette")));
    settle();
    EXPECT_EQ(discovery.resolverCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return discovery.resolverCount() == 0; }, 1000));
    EXPECT_TRUE(browser->pendingResolutions().isEmpty()) << "the browser's resolution was cancelled";
    // A very late answer finds no resolver and changes nothing.
    emit browser->resolved(instance(QStringLiteral("Muette")).key(), {QStringLiteral("10.0.0.8")}, 1);
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(BonjourDiscoveryTest, StopForgetsEverythingAndLateAnswersAreIgnored)
{
    browser->answerAutomatically = false;
    discovery.start();
    browser->announce(instance(QStringLiteral("Salon")));
    settle();
    discovery.stop();
    EXPECT_EQ(discovery.resolverCount(), 0);
    EXPECT_TRUE(discovery.knownServices().isEmpty());
    emit browser->resolved(instance(QStringLiteral("Salon")).key(), {QStringLiteral("10.0.0.8")}, 1);
    browser->announce(instance(QStringLiteral("Cuisine")));
    settle();
    EXPECT_TRUE(updates.isEmpty());

    // The next start finds and resolves the same services again.
    browser->answerAutomatically = true;
    browser->answers.insert(instance(QStringLiteral("Salon")).key(), {{QStringLiteral("10.0.0.8")}, 1});
    browser->announced = {instance(QStringLiteral("Salon"))};
    discovery.start();
    settle();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0][0].name, QStringLiteral("Salon"));
}
