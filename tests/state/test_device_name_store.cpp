#include "QtPrinters.h"
#include "state/DeviceNameStore.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Host = DeviceNameStore::HostKey;

class DeviceNameStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("prefs.ini");
    std::unique_ptr<QSettings> settings = std::make_unique<QSettings>(path, QSettings::IniFormat);

    QVariantMap stored()
    {
        QSettings fresh(path, QSettings::IniFormat);
        return fresh.value(DeviceNameStore::preferenceKey).toMap();
    }
    void store(const QVariant &value)
    {
        settings->setValue(DeviceNameStore::preferenceKey, value);
        settings->sync();
    }
};

TEST_F(DeviceNameStoreTest, HardwareAddressKeys)
{
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral("3c:22:fb:44:20:9c"), QStringLiteral("mac:3C22FB44209C")},
        {QStringLiteral("3C-22-FB-44-20-9C"), QStringLiteral("mac:3C22FB44209C")},
        {QStringLiteral("3c22fb44209c"), QStringLiteral("mac:3C22FB44209C")},
        {QStringLiteral("3c:22:fb:44:20"), std::nullopt},
        {QStringLiteral("3c:22:fb:44:20:9g"), std::nullopt},
        {QStringLiteral("3c.22.fb.44.20.9c"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[mac, key] : cases) {
        SCOPED_TRACE(mac.value_or("<none>").toStdString());
        EXPECT_EQ(DeviceNameStore::macKey(Host{"192.168.1.5", mac}), key);
    }
    EXPECT_EQ(DeviceNameStore::ipKey(Host{"192.168.1.5", std::nullopt}), QStringLiteral("ip:192.168.1.5"));
}

TEST_F(DeviceNameStoreTest, RenameStoresTrimmedNameUnderTheBestKey)
{
    DeviceNameStore names(*settings);
    const Host withMac{"192.168.1.25", "3c:22:fb:44:20:9c"};
    const Host withoutMac{"192.168.1.67", std::nullopt};

    names.set(QStringLiteral("  Salon  "), withMac);
    names.set(QStringLiteral("Capteur\n"), withoutMac);
    EXPECT_EQ(names.name(withMac), QStringLiteral("Salon"));
    EXPECT_EQ(stored(), (QVariantMap{{"mac:3C22FB44209C", "Salon"}, {"ip:192.168.1.67", "Capteur"}}));

    // Blank names clear the entry; the detected name shows again.
    names.set(QStringLiteral("   "), withMac);
    names.set(std::nullopt, withoutMac);
    EXPECT_FALSE(names.name(withMac));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(DeviceNameStoreTest, RenameDropsTheAddressEntryOfAHostWithHardwareAddress)
{
    store(QVariantMap{{"ip:192.168.1.25", "Ancien"}});
    DeviceNameStore names(*settings);
    names.set(QStringLiteral("Nouveau"), Host{"192.168.1.25", "3C:22:FB:44:20:9C"});
    EXPECT_EQ(stored(), (QVariantMap{{"mac:3C22FB44209C", "Nouveau"}}));
}

TEST_F(DeviceNameStoreTest, LookupPrefersHardwareAddressAndFallsBackToAddress)
{
    store(QVariantMap{{"ip:192.168.1.25", "Par adresse"},
                      {"ip:192.168.1.30", "Seul"},
                      {"mac:3C22FB44209C", "Par matériel"}});
    DeviceNameStore names(*settings);
    EXPECT_EQ(names.name(Host{"192.168.1.25", "3c:22:fb:44:20:9c"}), QStringLiteral("Par matériel"));
    EXPECT_EQ(names.name(Host{"192.168.1.30", "11:22:33:44:55:66"}), QStringLiteral("Seul"));
    EXPECT_FALSE(names.name(Host{"192.168.1.31", std::nullopt}));
}

TEST_F(DeviceNameStoreTest, MigrationMovesAddressNamesToHardwareKeys)
{
    store(QVariantMap{{"ip:192.168.1.24", "Télé"},
                      {"ip:192.168.1.25", "Boîtier"},
                      {"mac:3C22FB44209C", "Apple TV"},
                      {"ip:192.168.1.67", "Prise"}});
    DeviceNameStore names(*settings);
    names.migrateAliases({Host{"192.168.1.24", "8C:77:12:AA:10:01"},
                          Host{"192.168.1.25", "3C:22:FB:44:20:9C"}, Host{"192.168.1.67", std::nullopt}});
    // Moved for .24; left alone for .25 (its hardware key already holds a name) and .67 (no hardware
    // address).
    EXPECT_EQ(stored(), (QVariantMap{{"mac:8C7712AA1001", "Télé"},
                                     {"ip:192.168.1.25", "Boîtier"},
                                     {"mac:3C22FB44209C", "Apple TV"},
                                     {"ip:192.168.1.67", "Prise"}}));
    EXPECT_EQ(names.name(Host{"192.168.1.24", "8c:77:12:aa:10:01"}), QStringLiteral("Télé"));
}

TEST_F(DeviceNameStoreTest, MigrationWithNothingToMoveWritesNothing)
{
    store(QStringLiteral("pas un dictionnaire"));
    DeviceNameStore names(*settings);
    names.migrateAliases({Host{"192.168.1.24", "8C:77:12:AA:10:01"}});
    names.migrateAliases({});
    QSettings fresh(path, QSettings::IniFormat);
    EXPECT_EQ(fresh.value(DeviceNameStore::preferenceKey).toString(), QStringLiteral("pas un dictionnaire"));
}

TEST_F(DeviceNameStoreTest, MalformedPreferenceReadsAsNoNames)
{
    const QVariant malformed[] = {QVariant(QStringLiteral("texte")), QVariant(42),
                                  QVariant(QVariantList{QStringLiteral("a")})};
    for (const QVariant &value : malformed) {
        SCOPED_TRACE(value.typeName());
        store(value);
        DeviceNameStore names(*settings);
        EXPECT_TRUE(names.names().isEmpty());
        EXPECT_FALSE(names.name(Host{"192.168.1.2", std::nullopt}));
    }
}

TEST_F(DeviceNameStoreTest, EntriesThatAreNotTextAreSkippedAndKept)
{
    store(QVariantMap{
        {"ip:192.168.1.2", "Bon"}, {"ip:192.168.1.3", 7}, {"mac:3C22FB44209C", QVariantList{1, 2}}});
    DeviceNameStore names(*settings);
    EXPECT_EQ(names.names(), (QHash<QString, QString>{{"ip:192.168.1.2", "Bon"}}));
    EXPECT_FALSE(names.name(Host{"192.168.1.3", std::nullopt}));

    // A rename keeps every other entry, readable or not.
    names.set(QStringLiteral("Nouveau"), Host{"192.168.1.4", std::nullopt});
    EXPECT_EQ(stored(), (QVariantMap{{"ip:192.168.1.2", "Bon"},
                                     {"ip:192.168.1.3", 7},
                                     {"ip:192.168.1.4", "Nouveau"},
                                     {"mac:3C22FB44209C", QVariantList{1, 2}}}));

    // A usable name replaces an unreadable entry under its own key only.
    names.set(QStringLiteral("Réparé"), Host{"192.168.1.3", std::nullopt});
    EXPECT_EQ(stored().value("ip:192.168.1.3"), QVariant(QStringLiteral("Réparé")));
    EXPECT_EQ(stored().value("mac:3C22FB44209C"), QVariant(QVariantList{1, 2}));
}

TEST_F(DeviceNameStoreTest, StoresSharingThePreferencesKeepEachOthersChanges)
{
    store(QVariantMap{{"ip:192.168.1.24", "Télé"}, {"ip:192.168.1.30", "Lampe"}});
    QSettings otherSettings(path, QSettings::IniFormat);
    DeviceNameStore first(*settings);
    DeviceNameStore second(otherSettings);
    const Host tv{"192.168.1.24", "8C:77:12:AA:10:01"};

    first.set(QStringLiteral("Salon"), Host{"192.168.1.40", std::nullopt});
    second.set(QStringLiteral("Bureau"), Host{"192.168.1.41", std::nullopt});
    first.set(std::nullopt, Host{"192.168.1.30", std::nullopt});
    second.migrateAliases({tv});
    first.set(QStringLiteral("Cuisine"), Host{"192.168.1.42", std::nullopt});

    const QVariantMap expected{{"mac:8C7712AA1001", "Télé"},
                               {"ip:192.168.1.40", "Salon"},
                               {"ip:192.168.1.41", "Bureau"},
                               {"ip:192.168.1.42", "Cuisine"}};
    EXPECT_EQ(stored(), expected);
    // Each store reads back what the other wrote at its own next change.
    EXPECT_EQ(first.name(tv), QStringLiteral("Télé"));
    EXPECT_EQ(first.name(Host{"192.168.1.41", std::nullopt}), QStringLiteral("Bureau"));
    EXPECT_FALSE(first.name(Host{"192.168.1.30", std::nullopt}));
}

TEST_F(DeviceNameStoreTest, ConcurrentProcessesLoseNoRename)
{
    // Each writer loads the names once, then renames its own devices as fast as it can.
    constexpr int writers = 4;
    constexpr int renames = 25;
    settings->sync();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int writer = 0; writer < writers; ++writer) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(NAME_STORE_WRITER),
                       {path, QString::number(writer), QString::number(renames)});
        processes.push_back(std::move(process));
    }
    for (auto &process : processes) {
        ASSERT_TRUE(process->waitForFinished(30000));
        ASSERT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    const QVariantMap all = stored();
    EXPECT_EQ(all.size(), writers * renames);
    for (int writer = 0; writer < writers; ++writer) {
        for (int i = 0; i < renames; ++i) {
            const QString key = QStringLiteral("ip:10.0.%1.%2").arg(writer).arg(i);
            EXPECT_EQ(all.value(key), QVariant(QStringLiteral("Appareil %1-%2").arg(writer).arg(i)))
                << key.toStdString();
        }
    }
}

TEST_F(DeviceNameStoreTest, DetachedStoreNeverWritesAndForgetsItsChanges)
{
    store(QVariantMap{{"ip:192.168.1.24", "Télé"}});
    DeviceNameStore names(*settings);
    const Host demoTv{"192.168.1.24", "8C:77:12:AA:10:01"};

    names.detach();
    names.migrateAliases({demoTv});
    EXPECT_EQ(names.name(demoTv), QStringLiteral("Télé"));
    names.set(QStringLiteral("Démo"), Host{"192.168.1.50", "B8:27:EB:12:34:56"});
    EXPECT_EQ(names.name(Host{"192.168.1.50", "B8:27:EB:12:34:56"}), QStringLiteral("Démo"));
    EXPECT_EQ(stored(), (QVariantMap{{"ip:192.168.1.24", "Télé"}}));

    names.reattach();
    EXPECT_FALSE(names.name(Host{"192.168.1.50", "B8:27:EB:12:34:56"}));
    EXPECT_EQ(names.names(), (QHash<QString, QString>{{"ip:192.168.1.24", "Télé"}}));
}

} // namespace
