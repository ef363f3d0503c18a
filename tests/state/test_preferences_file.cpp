// The preferences file is read and written only while it is a regular file (or a link to one); anything
// else in its place is left as it is, the session starts with defaults and says its changes are not kept.
#include "state/fakes/Fakes.h"
#include "QtPrinters.h"

#include "state/DeviceNameStore.h"
#include "state/PreferencesFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using prefs::FileKind;

constexpr const char *tariffKey = "ombrevalte.tariffPerKWh";

// What lies at a path, seen without following it, and what a link leads to.
struct Seen {
    mode_t type = 0;
    QByteArray linkTarget;
    mode_t targetType = 0;
    dev_t targetDevice = 0;
    QByteArray content;
    bool operator==(const Seen &) const = default;
};

Seen look(const QString &path)
{
    Seen seen;
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0)
        return seen;
    seen.type = st.st_mode & S_IFMT;
    if (S_ISLNK(st.st_mode)) {
        seen.linkTarget = QFile::symLinkTarget(path).toUtf8();
        struct stat target {};
        if (::stat(native.constData(), &target) == 0) {
            seen.targetType = target.st_mode & S_IFMT;
            seen.targetDevice = target.st_rdev;
        }
    }
    if (S_ISREG(st.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            seen.content = file.readAll();
    }
    return seen;
}

struct Place {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Ombrevalte/Ombrevalte.conf"));
    Place() { QDir(dir.path()).mkpath(QStringLiteral("Ombrevalte")); }
    QStringList entries() const
    {
        return QDir(dir.filePath(QStringLiteral("Ombrevalte"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                           | QDir::NoDotAndDotDot);
    }
};

void writeTariff(const QString &path, const char *value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[General]\nombrevalte.tariffPerKWh=") + value + "\n");
}

TEST(PreferencesFile, AnythingButARegularFileIsLeftUntouchedAndChangesLastTheSession)
{
    struct Case {
        const char *what;
        std::function<void(Place &)> make;
        FileKind kind;
    };
    const Case cases[] = {
        {"a FIFO", [](Place &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p.path).constData(), 0600), 0); },
         FileKind::unusable},
        {"a directory", [](Place &p) { ASSERT_TRUE(QDir().mkdir(p.path)); }, FileKind::unusable},
        {"a dangling link",
         [](Place &p) { ASSERT_TRUE(QFile::link(p.dir.filePath(QStringLiteral("nowhere/prefs.conf")), p.path)); },
         FileKind::unusable},
        {"a link to a device node",
         [](Place &p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), p.path)); }, FileKind::unusable},
        {"a link to a FIFO",
         [](Place &p) {
             const QString fifo = p.dir.filePath(QStringLiteral("fifo"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(fifo, p.path));
         },
         FileKind::unusable},
        {"a link to itself", [](Place &p) { ASSERT_TRUE(QFile::link(p.path, p.path)); }, FileKind::unusable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Place place;
        c.make(place);
        const Seen before = look(place.path);
        const QStringList entriesBefore = place.entries();
        EXPECT_EQ(prefs::inspect(place.path), c.kind);
        {
            // Opening never blocks on a FIFO: this line would hang otherwise.
            prefs::File file(place.path);
            EXPECT_FALSE(file.changesKept());
            EXPECT_TRUE(file.startNotice().contains(QStringLiteral("n'est pas un fichier ordinaire")));
            EXPECT_FALSE(file.settings().contains(QLatin1String(tariffKey)));

            file.settings().setValue(QLatin1String(tariffKey), 0.42);
            EXPECT_FALSE(prefs::save(file.settings()));
            EXPECT_FALSE(prefs::changesKept(file.settings()));
            // The change holds for the session.
            EXPECT_DOUBLE_EQ(file.settings().value(QLatin1String(tariffKey)).toDouble(), 0.42);
            QCoreApplication::processEvents(); // QSettings' own deferred write
            EXPECT_EQ(look(place.path), before);
        }
        // Nor does anything happen when the session ends.
        EXPECT_EQ(look(place.path), before);
        EXPECT_EQ(place.entries(), entriesBefore);
    }
    EXPECT_EQ(look(QStringLiteral("/dev/null")).type, mode_t(S_IFCHR));
}

TEST(PreferencesFile, ARegularFileOrALinkToOneIsReadAndWrittenAndTheLinkStays)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "link" : "file");
        Place place;
        const QString target = throughLink ? place.dir.filePath(QStringLiteral("elsewhere.conf")) : place.path;
        writeTariff(target, "0.3");
        if (throughLink) {
            ASSERT_TRUE(QFile::link(target, place.path));
        }
        EXPECT_EQ(prefs::inspect(place.path), throughLink ? FileKind::linkToRegular : FileKind::regular);
        {
            prefs::File file(place.path);
            EXPECT_TRUE(file.changesKept());
            EXPECT_TRUE(file.startNotice().isEmpty());
            EXPECT_DOUBLE_EQ(file.settings().value(QLatin1String(tariffKey)).toDouble(), 0.3);
            file.settings().setValue(QLatin1String(tariffKey), 0.5);
            EXPECT_TRUE(prefs::save(file.settings()));
        }
        EXPECT_EQ(look(place.path).type, throughLink ? mode_t(S_IFLNK) : mode_t(S_IFREG));
        QSettings reread(target, QSettings::IniFormat);
        EXPECT_DOUBLE_EQ(reread.value(QLatin1String(tariffKey)).toDouble(), 0.5);
    }
}

TEST(PreferencesFile, AMissingFileIsCreatedRegular)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ombrevalte/Ombrevalte.conf"));
    EXPECT_EQ(prefs::inspect(path), FileKind::absent);
    {
        prefs::File file(path);
        EXPECT_TRUE(file.changesKept());
        file.settings().setValue(QLatin1String(tariffKey), 0.2);
        EXPECT_TRUE(prefs::save(file.settings()));
    }
    EXPECT_EQ(look(path).type, mode_t(S_IFREG));
}

// A read-only file (on a read-only mount when running as root, whom file modes do not stop): its values are
// read, a change holds for the session and is reported as not kept, and the file stays as it was.
TEST(PreferencesFile, AReadOnlyFileIsReadButNotWritten)
{
    Place place;
    writeTariff(place.path, "0.3");
    const QString folder = place.dir.filePath(QStringLiteral("Ombrevalte"));
    QProcess probe;
    if (::geteuid() == 0) {
        const QString script = QStringLiteral("mount --make-rprivate / && mount --bind \"$1\" \"$1\" && "
                                              "mount -o remount,bind,ro \"$1\" \"$1\" && exec \"$2\" \"$3\" \"$4\" \"$5\"");
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                                QStringLiteral("sh"), folder, QStringLiteral(PREFERENCES_PROBE),
                                                place.path, QLatin1String(tariffKey), QStringLiteral("0.9")});
    } else {
        ::chmod(QFile::encodeName(place.path).constData(), 0444);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        probe.start(QStringLiteral(PREFERENCES_PROBE), {place.path, QLatin1String(tariffKey), QStringLiteral("0.9")});
    }
    ASSERT_TRUE(probe.waitForFinished(20000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    if (::geteuid() == 0 && probe.exitCode() != 0) {
        GTEST_SKIP() << "no read-only mount here: " << probe.readAllStandardError().toStdString();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(out, QStringLiteral("read=0.3 kept=0 saved=0 after=0.9\n"));
    EXPECT_EQ(look(place.path).content, QByteArray("[General]\nombrevalte.tariffPerKWh=0.3\n"));
}

TEST(PreferencesFile, StoresSayWhenARenameOrTariffCannotBeKept)
{
    ViewModelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ombrevalte.conf"));
    ASSERT_TRUE(QDir().mkdir(path));
    rig.preferences = std::make_unique<prefs::File>(path);
    RadarViewModel &vm = rig.make();
    EXPECT_FALSE(vm.preferencesKept());
    vm.setTariffPerKWh(0.4);
    EXPECT_DOUBLE_EQ(vm.tariffPerKWh(), 0.4);

    const DeviceNameStore::HostKey host{QStringLiteral("192.168.1.20"), QStringLiteral("AA:BB:CC:DD:EE:FF")};
    vm.nameStore().set(QStringLiteral("Salon"), host);
    EXPECT_EQ(vm.nameStore().name(host), QStringLiteral("Salon"));
    EXPECT_TRUE(QDir(path).isEmpty());

    // With a usable file, the same changes are kept.
    ViewModelRig kept;
    EXPECT_TRUE(kept.make().preferencesKept());
}

} // namespace
