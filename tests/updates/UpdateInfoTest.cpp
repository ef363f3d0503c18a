#include "updates/UpdateInfo.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace ombrevalte::updates;

namespace {

UpdateInfo decoded(const char *json)
{
    const auto result = decodeUpdateInfo(QByteArray(json));
    if (const auto *error = std::get_if<UpdateInfoDecodeError>(&result)) {
        ADD_FAILURE() << "refused: " << error->description.toStdString();
        return {};
    }
    return std::get<UpdateInfo>(result);
}

std::optional<QString> refusal(const char *json)
{
    const auto result = decodeUpdateInfo(QByteArray(json));
    if (const auto *error = std::get_if<UpdateInfoDecodeError>(&result))
        return error->description;
    return std::nullopt;
}

TEST(UpdateInfoTest, MinimalFileHasOnlyTheLatestVersion)
{
    const UpdateInfo info = decoded(R"({"latest_version": "1.4.0"})");
    EXPECT_EQ(info, (UpdateInfo{std::nullopt, std::nullopt, "1.4.0", std::nullopt, std::nullopt, {}}));
}

TEST(UpdateInfoTest, FullFileKeepsTextsExactly)
{
    const UpdateInfo info = decoded(R"({
        "app_id": "ombrevalte", "name": "Ombrevalte", "latest_version": " 3.1.0 ",
        "min_required_version": "3.0.0", "download_url": " https://example.test/x.dmg ",
        "changelog": ["Un", "Deux"], "extra": {"latest_version": "9"}, "Latest_Version": "8"
    })");
    EXPECT_EQ(info.appID, "ombrevalte");
    EXPECT_EQ(info.name, "Ombrevalte");
    EXPECT_EQ(info.latestVersionText, " 3.1.0 ");
    EXPECT_EQ(info.minRequiredVersionText, "3.0.0");
    EXPECT_EQ(info.downloadURLString, " https://example.test/x.dmg ");
    EXPECT_EQ(info.changelog, (QStringList{"Un", "Deux"}));
}

TEST(UpdateInfoTest, TextFieldsAcceptStringsNumbersAndBooleans)
{
    struct Case {
        const char *value;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {R"("abc")", "abc"},
        {R"("  ")", std::nullopt},
        {R"("")", std::nullopt},
        {R"(" \n\t ")", std::nullopt},
        {"2", "2.0"},
        {"1.5", "1.5"},
        {"-3", "-3.0"},
        {"0", "0.0"},
        {"0.1", "0.1"},
        {"100000", "100000.0"},
        {"1e20", "1e+20"},
        {"1.25e-7", "1.25e-07"},
        {"0.0001", "0.0001"},
        {"12345678901234567890", "1.2345678901234567e+19"},
        {"9007199254740992", "9007199254740992.0"},
        {"9007199254740994", "9.007199254740994e+15"},
        {"1e16", "1e+16"},
        {"-1e16", "-1e+16"},
        {"true", "true"},
        {"false", "false"},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {R"({"a": 1})", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray json = QByteArray(R"({"latest_version": "1", "app_id": )") + c.value + "}";
        EXPECT_EQ(decoded(json.constData()).appID, c.text);
    }
}

TEST(UpdateInfoTest, LatestVersionAsNumberBecomesDecimalText)
{
    EXPECT_EQ(decoded(R"({"latest_version": 2})").latestVersionText, "2.0");
    EXPECT_EQ(decoded(R"({"latest_version": true})").latestVersionText, "true");
}

TEST(UpdateInfoTest, RefusesFilesWithoutUsableLatestVersionOrObject)
{
    for (const char *json :
         {R"({"latest_version": ""})", R"({"latest_version": "   "})", R"({"latest_version": null})",
          R"({"latest_version": ["1.0"]})", R"({"latest_version": {}})", R"({"name": "x"})", "{}"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(refusal(json), QStringLiteral("latest_version absent"));
    }
    for (const char *json : {R"([{"latest_version": "1.0"}])", "\"1.0\"", "2", "", "not json",
                             "<html>404</html>", R"({"latest_version": "1.0")", "\xff\xfe{}"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(refusal(json).has_value());
    }
}

TEST(UpdateInfoTest, ChangelogAsOneBlockOfText)
{
    const UpdateInfo info = decoded(
        "{\"latest_version\": \"1\", \"changelog\": \"  Un  \\n\\nDeux\\rTrois\\r\\n\\r\\n Quatre\\n \"}");
    EXPECT_EQ(info.changelog, (QStringList{"Un", "Deux", "Trois", "Quatre"}));
}

TEST(UpdateInfoTest, ChangelogListTakesStringsAndTheFirstTextOfObjects)
{
    const UpdateInfo info = decoded(R"({"latest_version": "1", "changelog": [
        " Chaîne ",
        {"title": "Titre"},
        {"text": "  ", "message": "ignoré"},
        42,
        {"text": 7, "message": "Message"},
        {"description": "Description", "other": "x"},
        {"nothing": "here"},
        "",
        null, true, ["nested"]
    ]})");
    EXPECT_EQ(info.changelog, (QStringList{"Chaîne", "Titre", "Message", "Description"}));
}

TEST(UpdateInfoTest, ChangelogOfAnyOtherKindIsEmpty)
{
    for (const char *value : {R"({"text": "x"})", "3", "true", "null", R"("")"}) {
        SCOPED_TRACE(value);
        const QByteArray json = QByteArray(R"({"latest_version": "1", "changelog": )") + value + "}";
        EXPECT_TRUE(decoded(json.constData()).changelog.isEmpty());
    }
}

TEST(UpdateInfoTest, NumberTextRoundTrips)
{
    for (double value : {0.1, 1.0 / 3.0, 123456.789, 5e-324, 1.7976931348623157e308, 9007199254740993.0,
                         -2.5e-5, 18014398509481984.0}) {
        SCOPED_TRACE(value);
        const QString text = jsonNumberText(value);
        EXPECT_EQ(text.toDouble(), value);
        EXPECT_TRUE(text.contains(u'.') || text.contains(u'e')) << text.toStdString();
    }
}

} // namespace
