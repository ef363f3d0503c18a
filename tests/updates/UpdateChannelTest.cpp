#include "QtPrinters.h"

#include "updates/UpdateChannel.h"
#include "updates/UpdateUrlPolicy.h"

#include "BuildInfo.h"

#include <gtest/gtest.h>

using namespace ombrevalte::updates;

namespace {

const QString site = QStringLiteral("https://editeur.test/logiciels/");
const UpdateBundleInfo bundle{QStringLiteral("Ombrevalte"), QStringLiteral("3.0.0")};

UpdateChannel channel(QStringList arguments, UpdateBundleInfo info = bundle)
{
    arguments.prepend(QStringLiteral("/usr/bin/ombrevalte"));
    return UpdateChannel(arguments, info, site);
}

QString feed(const UpdateChannel &c)
{
    const auto url = c.activeFeedURL();
    return url ? url->toString() : QStringLiteral("(aucune)");
}

TEST(UpdateChannelTest, DefaultsComeFromTheBuild)
{
    const UpdateChannel c = channel({});
    EXPECT_EQ(feed(c), "https://editeur.test/logiciels/ombrevalte-version.json");
    EXPECT_EQ(c.siteURLString(), site);
    EXPECT_EQ(c.appName(), "ombrevalte");
    EXPECT_EQ(c.appDisplayName(), "Ombrevalte");
    EXPECT_EQ(c.currentVersionText(), "3.0.0");

    const UpdateChannel bare = channel({}, UpdateBundleInfo{});
    EXPECT_EQ(bare.currentVersionText(), "3.0.0");
    EXPECT_EQ(bare.appDisplayName(), "Ombrevalte");
    EXPECT_EQ(channel({}, UpdateBundleInfo{QString(""), QStringLiteral("2.1")}).appDisplayName(), "");
    EXPECT_EQ(channel({}, UpdateBundleInfo{std::nullopt, QStringLiteral("2.1")}).currentVersionText(), "2.1");
}

TEST(UpdateChannelTest, ValueOptionsTakeTheFirstMatchOnly)
{
    struct Case {
        QStringList arguments;
        QString appName, siteURL, currentVersion, feedURL;
    };
    const Case cases[] = {
        {{"--app-name=", "--app-name=autre"},
         "ombrevalte",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        {{"--app-name=radar"}, "radar", site, "3.0.0", "https://editeur.test/logiciels/radar-version.json"},
        {{"--site-url=https://ailleurs.test/pages"},
         "ombrevalte",
         "https://ailleurs.test/pages/",
         "3.0.0",
         "https://ailleurs.test/pages/ombrevalte-version.json"},
        {{"--site-url="},
         "ombrevalte",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        {{"--current-version="},
         "ombrevalte",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        {{"--current-version= 1.0 ", "--current-version=2.0"},
         "ombrevalte",
         site,
         " 1.0 ",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        {{"--update-url=http://127.0.0.1:8080/f.json"},
         "ombrevalte",
         site,
         "3.0.0",
         "http://127.0.0.1:8080/f.json"},
        {{"--update-url=https://miroir.test/v.json", "--update-url=http://127.0.0.1/"},
         "ombrevalte",
         site,
         "3.0.0",
         "https://miroir.test/v.json"},
        // Unparsable: as if absent, and a later option is not tried.
        {{"--update-url=http://exa mple/", "--update-url=http://127.0.0.1/"},
         "ombrevalte",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        {{"--update-url="},
         "ombrevalte",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        // A product key that makes the default address unparsable: no address.
        {{"--app-name=mon radar"}, "mon radar", site, "3.0.0", "(aucune)"},
        // Plain http off this machine, other schemes, relative text: no address at all.
        {{"--update-url=http://example.test/v.json"}, "ombrevalte", site, "3.0.0", "(aucune)"},
        {{"--update-url=file:///tmp/v.json"}, "ombrevalte", site, "3.0.0", "(aucune)"},
        {{"--update-url=v.json"}, "ombrevalte", site, "3.0.0", "(aucune)"},
        {{"--site-url=http://example.test/"}, "ombrevalte", "http://example.test/", "3.0.0", "(aucune)"},
        {{"--site-url=http://localhost:9/l"},
         "ombrevalte",
         "http://localhost:9/l/",
         "3.0.0",
         "http://localhost:9/l/ombrevalte-version.json"},
        // The value may also be the next argument; the first occurrence in either form counts.
        {{"--update-url", "http://127.0.0.1:8080/f.json"},
         "ombrevalte",
         site,
         "3.0.0",
         "http://127.0.0.1:8080/f.json"},
        {{"--app-name", "radar", "--app-name=autre"},
         "radar",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/radar-version.json"},
        {{"--current-version=2.0", "--current-version", "1.0"},
         "ombrevalte",
         site,
         "2.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
        {{"--site-url", "https://ailleurs.test/p"},
         "ombrevalte",
         "https://ailleurs.test/p/",
         "3.0.0",
         "https://ailleurs.test/p/ombrevalte-version.json"},
        {{"--demo", "--update-url"},
         "ombrevalte",
         site,
         "3.0.0",
         "https://editeur.test/logiciels/ombrevalte-version.json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const UpdateChannel ch = channel(c.arguments);
        EXPECT_EQ(ch.appName(), c.appName);
        EXPECT_EQ(ch.siteURLString(), c.siteURL);
        EXPECT_EQ(ch.currentVersionText(), c.currentVersion);
        EXPECT_EQ(feed(ch), c.feedURL);
    }
}

TEST(UpdateChannelTest, FlagsMatchWholeArgumentsOnly)
{
    EXPECT_TRUE(channel({"--update-log"}).hasFlag(UpdateFlags::updateLog));
    for (const char *near : {"--update-log=1", "--Update-Log", "--update-log ", "-update-log"}) {
        SCOPED_TRACE(near);
        EXPECT_FALSE(channel({QString::fromUtf8(near)}).hasFlag(UpdateFlags::updateLog));
    }
    EXPECT_TRUE(channel({"--demo", "--no-update-check"}).hasFlag(UpdateFlags::noUpdateCheck));
    EXPECT_TRUE(channel({"--simulate-update"}).hasFlag(UpdateFlags::simulateUpdate));
}

TEST(UpdateChannelTest, TheBuildNamesASecureSoftwarePage)
{
    const QString page = UpdateChannel::defaultSiteURLString();
    EXPECT_TRUE(page.startsWith("https://"));
    EXPECT_TRUE(page.endsWith("/logiciels/"));
    EXPECT_TRUE(QString::fromUtf8(ombrevalte::buildinfo::siteURL).startsWith("https://"));
    EXPECT_TRUE(page.contains(QString::fromUtf8(ombrevalte::buildinfo::siteHost)));
    const UpdateChannel c(QStringList{"ombrevalte"});
    EXPECT_EQ(c.currentVersionText(), QString::fromUtf8(ombrevalte::buildinfo::version));
    EXPECT_EQ(c.appDisplayName(), "Ombrevalte");
    ASSERT_TRUE(c.activeFeedURL());
    EXPECT_EQ(c.activeFeedURL()->toString(), page + "ombrevalte-version.json");
}

TEST(UpdateUrlPolicyTest, HttpsAnywhereHttpOnlyToLoopback)
{
    struct Case {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://editeur.test/logiciels/x.json", true},
        {"https://127.0.0.1/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.8.9.1/x", true},
        {"http://[::1]:8080/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST/x", true},
        {"http://editeur.test/x", false},
        {"http://0.0.0.0/x", false},
        {"http://192.168.1.1/x", false},
        {"http://localhost.editeur.test/x", false},
        {"http://127.0.0.1.editeur.test/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///x", false},
        {"relative/x", false},
        {"https://moi:secret@editeur.test/x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isAllowedUpdateURL(QUrl(QString::fromUtf8(c.url))), c.allowed);
    }
}

} // namespace
