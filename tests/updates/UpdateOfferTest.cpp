#include "QtPrinters.h"

#include "updates/UpdateOffer.h"
#include "updates/UpdateOutcome.h"

#include <gtest/gtest.h>

using namespace ombrevalte::updates;

namespace {

const QString site = QStringLiteral("https://editeur.test/logiciels/");

UpdateInfo info(const char *latest, std::optional<QString> minimum = std::nullopt)
{
    UpdateInfo i;
    i.latestVersionText = QString::fromUtf8(latest);
    i.minRequiredVersionText = std::move(minimum);
    return i;
}

TEST(UpdateOfferTest, AnOfferOnlyWhenTheInstalledVersionRanksBelow)
{
    struct Case {
        const char *current;
        const char *latest;
        bool offer;
    };
    const Case cases[] = {
        {"1.2.0", "1.2.0", false},       {"1.2.0", "1.3.0", true},
        {"2.0.0", "1.9.9", false},       {"1.2", "v1.2.0", false},
        {"1.2.0-beta", "1.2.0", true},   {"", "0.0.1", true}, // unreadable installed version counts as 0.0.0
        {"n'importe quoi", "1.0", true}, {"", "0.0.0", false},
        {"1.0.0", "bientôt", false}, // unreadable latest: no offer
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.latest);
        const auto offer =
            UpdateOffer::make(info(c.latest), QString::fromUtf8(c.current), "Ombrevalte", site);
        EXPECT_EQ(offer.has_value(), c.offer);
        if (offer) {
            EXPECT_EQ(offer->currentVersionText, QString::fromUtf8(c.current));
        }
    }
}

TEST(UpdateOfferTest, MandatoryOnlyBelowAReadableMinimum)
{
    struct Case {
        const char *current;
        std::optional<QString> minimum;
        bool mandatory;
    };
    const Case cases[] = {
        {"1.4.9", "1.5.0", true},       {"1.5.0", "1.5.0", false}, {"1.4.9", "un jour", false},
        {"1.4.9", std::nullopt, false}, {"", "0.0.1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        const auto offer =
            UpdateOffer::make(info("2.0.0", c.minimum), QString::fromUtf8(c.current), "O", site);
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->isMandatory, c.mandatory);
    }
}

TEST(UpdateOfferTest, IdentityNameAndTexts)
{
    UpdateInfo full = info("v3.1.0");
    full.appID = "ombrevalte-pro";
    full.name = "Ombrevalte Pro";
    full.changelog = {"Un", "Deux"};
    const auto offer = UpdateOffer::make(full, "3.0.0", "Ombrevalte", site);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->id, "ombrevalte-pro-v3.1.0");
    EXPECT_EQ(offer->displayName, "Ombrevalte Pro");
    EXPECT_EQ(offer->latestVersionText, "v3.1.0");
    EXPECT_EQ(offer->changelog, (QStringList{"Un", "Deux"}));
    EXPECT_EQ(offer->title(), "Mise à jour disponible : \u2068Ombrevalte Pro\u2069 \u2068v3.1.0\u2069");
    EXPECT_EQ(UpdateOutcome::available(*offer).shortLabel(), "Version \u2068v3.1.0\u2069 disponible");

    const auto plain = UpdateOffer::make(info("3.1.0", "3.1.0"), "3.0.0", "Ombrevalte", site);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->id, "Ombrevalte-3.1.0");
    EXPECT_EQ(plain->displayName, "Ombrevalte");
    EXPECT_EQ(plain->title(), "Mise à jour requise : \u2068Ombrevalte\u2069 v\u20683.1.0\u2069");
    EXPECT_EQ(plain, UpdateOffer::make(info("3.1.0", "3.1.0"), "3.0.0", "Ombrevalte", site));
}

// The file's name and version are the network's: in the title and the status label each keeps to
// one line, its controls visible, isolated from the French around it. The version is still read as
// leniently as ever.
TEST(UpdateOfferTest, HostileNameAndVersionShowOnOneLineIsolated)
{
    UpdateInfo hostile = info("9.9.9-\u202Eabc\u0007");
    hostile.name = "Evil\u202Egnp.exe\u2026\n2nd line\u0007";
    const auto offer = UpdateOffer::make(hostile, "1.0.0", "Ombrevalte", site);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->latestVersionText, "9.9.9-\u202Eabc\u0007");
    EXPECT_EQ(offer->title(),
              "Mise à jour disponible : \u2068Evil⟨U+202E⟩gnp.exe\u2026\u21B52nd line⟨U+0007⟩\u2069 "
              "v\u20689.9.9-⟨U+202E⟩abc⟨U+0007⟩\u2069");
    EXPECT_EQ(UpdateOutcome::available(*offer).shortLabel(),
              "Version \u20689.9.9-⟨U+202E⟩abc⟨U+0007⟩\u2069 disponible");
}

TEST(UpdateOfferTest, DownloadAddressResolvesAgainstTheSoftwarePage)
{
    struct Case {
        std::optional<QString> download;
        QString siteURL;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, site, site},
        {"   ", site, site},
        {" https://cdn.test/o-3.1.tar.gz \n", site, "https://cdn.test/o-3.1.tar.gz"},
        {"o-3.1.tar.gz", site, "https://editeur.test/logiciels/o-3.1.tar.gz"},
        {"/telechargements/o.tar.gz", site, "https://editeur.test/telechargements/o.tar.gz"},
        {"../o.tar.gz", site, "https://editeur.test/o.tar.gz"},
        {"//cdn.test/o.tar.gz", site, "https://cdn.test/o.tar.gz"},
        // The browser is only ever given https, this machine included: the page stands in.
        {"http://127.0.0.1:8000/o.tar.gz", site, site},
        {"http://localhost/o.tar.gz", site, site},
        {"http://cdn.test/o.tar.gz", site, site},
        {"https://cdn.test/" + QString(3000, u'o') + ".tar.gz", site, site},
        {"https://user:secret@cdn.test/o.tar.gz", site, site},
        {"file:///bin/sh", site, site},
        {"javascript:alert(1)", site, site},
        // Text that does not parse: no address at all.
        {"o .tar.gz", site, "(aucune)"},
        {"https://cdn.test/o 3.tar.gz", site, "(aucune)"},
        {"http://cdn.test/o.tar.gz", "http://editeur.test/", "(aucune)"},
        {"o.tar.gz", "http://127.0.0.1:8000/logiciels/", "(aucune)"},
        {std::nullopt, "http://127.0.0.1:8000/logiciels/", "(aucune)"},
        {"o.tar.gz", "", "(aucune)"},
        {std::nullopt, "pas une adresse", "(aucune)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.download.value_or("(absent)").toStdString() + " on " + c.siteURL.toStdString());
        const auto url = UpdateOffer::resolveDownloadURL(c.download, c.siteURL);
        EXPECT_EQ(url ? url->toString() : QStringLiteral("(aucune)"), c.expected);
    }
}

TEST(UpdateOutcomeTest, LabelsAndEquality)
{
    EXPECT_EQ(UpdateOutcome().shortLabel(), "Jamais vérifiée");
    EXPECT_EQ(UpdateOutcome::idle(), UpdateOutcome());
    EXPECT_EQ(UpdateOutcome::checking().shortLabel(), "Vérification en cours…");
    EXPECT_EQ(UpdateOutcome::upToDate("3.0.0").shortLabel(), "À jour");
    EXPECT_EQ(UpdateOutcome::failed("x").shortLabel(), "Vérification impossible");
    EXPECT_EQ(UpdateOutcome::failed("x"), UpdateOutcome::failed("x"));
    EXPECT_NE(UpdateOutcome::failed("x"), UpdateOutcome::failed("y"));
    EXPECT_NE(UpdateOutcome::upToDate("x"), UpdateOutcome::failed("x"));
    EXPECT_TRUE(UpdateOutcome::checking().isChecking());
    EXPECT_EQ(UpdateOutcome::upToDate("3.0.0").currentVersion(), "3.0.0");
    EXPECT_EQ(UpdateOutcome::failed("x").failureReason(), "x");
    EXPECT_EQ(UpdateOutcome::idle().offer(), nullptr);
}

TEST(UpdateNoticeTest, IdentityIsTitleThenMessage)
{
    const UpdateNotice notice{"Titre", "Message", std::nullopt, UpdateNotice::Tone::warning};
    EXPECT_EQ(notice.id(), "TitreMessage");
    EXPECT_NE(notice, (UpdateNotice{"Titre", "Message", "détail", UpdateNotice::Tone::warning}));
}

} // namespace
