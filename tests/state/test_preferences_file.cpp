// The preferences file is read and written only while it is a regular file of the user's (or a safe link to
// one); anything else in its place is left as it is, the session starts with defaults and says its changes
// are not kept. What is written is what was checked, and no lock is waited on for ever.
#include "QtPrinters.h"
#include "state/fakes/Fakes.h"

#include "state/DeviceNameStore.h"
#include "state/PreferencesFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using prefs::Problem;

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
        return QDir(dir.filePath(QStringLiteral("Ombrevalte")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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
        Problem problem;
        const char *notice;
    };
    const char *notRegular = "n'est pas un fichier ordinaire";
    const char *notOurs = "n'appartient pas à votre compte";
    const Case cases[] = {
        {"a FIFO", [](Place &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p.path).constData(), 0600), 0); },
         Problem::notRegular, notRegular},
        {"a directory", [](Place &p) { ASSERT_TRUE(QDir().mkdir(p.path)); }, Problem::notRegular, notRegular},
        {"a dangling link",
         [](Place &p) { ASSERT_TRUE(QFile::link(p.dir.filePath(QStringLiteral("prefs.conf")), p.path)); },
         Problem::notRegular, notRegular},
        {"a link to a device node",
         [](Place &p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), p.path)); }, Problem::notRegular,
         notRegular},
        {"a link to a FIFO",
         [](Place &p) {
             const QString fifo = p.dir.filePath(QStringLiteral("fifo"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(fifo, p.path));
         },
         Problem::notRegular, notRegular},
        {"a link to itself", [](Place &p) { ASSERT_TRUE(QFile::link(p.path, p.path)); }, Problem::notRegular,
         notRegular},
        {"a link to the user's file in a folder others can write",
         [](Place &p) {
             const QString open = p.dir.filePath(QStringLiteral("open"));
             ASSERT_TRUE(QDir().mkdir(open));
             ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
             writeTariff(open + QStringLiteral("/prefs.conf"), "0.3");
             ASSERT_TRUE(QFile::link(open + QStringLiteral("/prefs.conf"), p.path));
         },
         Problem::notOurs, notOurs},
        {"a file over a megabyte",
         [](Place &p) {
             QFile file(p.path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("[General]\nombrevalte.tariffPerKWh=0.3\n") + QByteArray(2 << 20, '#'));
         },
         Problem::tooLarge, "trop volumineux"},
    };
    // Someone else's file or link, and a link to their file: only root can make them here.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (::geteuid() == 0) {
        const auto nobody = [](const QString &path) {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        };
        all.push_back({"someone else's file",
                       [nobody](Place &p) {
                           writeTariff(p.path, "0.3");
                           nobody(p.path);
                       },
                       Problem::notOurs, notOurs});
        all.push_back({"a link to someone else's file",
                       [nobody](Place &p) {
                           const QString theirs = p.dir.filePath(QStringLiteral("theirs.conf"));
                           writeTariff(theirs, "0.3");
                           nobody(theirs);
                           ASSERT_TRUE(QFile::link(theirs, p.path));
                       },
                       Problem::notOurs, notOurs});
        all.push_back({"someone else's link to the user's own file",
                       [nobody](Place &p) {
                           const QString mine = p.dir.filePath(QStringLiteral("mine.conf"));
                           writeTariff(mine, "0.3");
                           ASSERT_TRUE(QFile::link(mine, p.path));
                           nobody(p.path);
                       },
                       Problem::notOurs, notOurs});
    }
    for (const Case &c : all) {
        SCOPED_TRACE(c.what);
        Place place;
        c.make(place);
        const Seen before = look(place.path);
        const QStringList entriesBefore = place.entries();
        {
            // Opening never blocks on a FIFO: this line would hang otherwise.
            prefs::File file(place.path);
            EXPECT_EQ(file.problemAtStart(), c.problem);
            EXPECT_FALSE(file.changesKept());
            EXPECT_TRUE(file.startNotice().contains(QString::fromUtf8(c.notice)))
                << file.startNotice().toStdString();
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
        const QString target =
            throughLink ? place.dir.filePath(QStringLiteral("elsewhere.conf")) : place.path;
        writeTariff(target, "0.3");
        if (throughLink) {
            ASSERT_TRUE(QFile::link(target, place.path));
        }
        {
            prefs::File file(place.path);
            EXPECT_EQ(file.problemAtStart(), Problem::none);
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
        const QString script =
            QStringLiteral("mount --make-rprivate / && mount --bind \"$1\" \"$1\" && "
                           "mount -o remount,bind,ro \"$1\" \"$1\" && exec \"$2\" \"$3\" \"$4\" \"$5\"");
        probe.start(QStringLiteral("unshare"),
                    {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                     QStringLiteral("sh"), folder, QStringLiteral(PREFERENCES_PROBE), place.path,
                     QLatin1String(tariffKey), QStringLiteral("0.9")});
    } else {
        ::chmod(QFile::encodeName(place.path).constData(), 0444);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        probe.start(QStringLiteral(PREFERENCES_PROBE),
                    {place.path, QLatin1String(tariffKey), QStringLiteral("0.9")});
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

    // The main window says so once, until it is put away.
    EXPECT_TRUE(vm.preferencesNotice().contains(QStringLiteral("n'est pas un fichier ordinaire")));
    vm.dismissPreferencesNotice();
    EXPECT_TRUE(vm.preferencesNotice().isEmpty());

    // With a usable file, the same changes are kept, and nothing is said.
    ViewModelRig kept;
    EXPECT_TRUE(kept.make().preferencesKept());
    EXPECT_TRUE(kept.viewModel->preferencesNotice().isEmpty());
}

// A rename whose save fails mid-session (the file gave way to a FIFO) is told in the window at once, and
// the name holds for the session.
TEST(PreferencesFile, ARenameThatCannotBeWrittenIsToldWhenItIsMade)
{
    ViewModelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ombrevalte.conf"));
    writeTariff(path, "0.3");
    rig.preferences = std::make_unique<prefs::File>(path);
    RadarViewModel &vm = rig.make();
    DiscoveredHost host;
    host.ipAddress = QStringLiteral("192.168.1.20");
    host.macAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    vm.rename(host, QStringLiteral("Salon"));
    EXPECT_TRUE(vm.preferencesKept());
    EXPECT_TRUE(vm.preferencesNotice().isEmpty());

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    vm.rename(host, QStringLiteral("Bureau"));
    EXPECT_FALSE(vm.preferencesKept());
    EXPECT_TRUE(vm.preferencesNotice().contains(QStringLiteral("n'a pas pu être enregistré")))
        << vm.preferencesNotice().toStdString();
    EXPECT_EQ(vm.nameStore().name(DeviceNameStore::keyOf(host)), QStringLiteral("Bureau"));
    EXPECT_EQ(look(path).type, mode_t(S_IFIFO));
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Locks beside the file obey the same rules as the file: anything but a regular file of the user's in
// place of a lock is left alone, the save gives up at once and the change holds for the session; a lock
// another process holds is waited on for a bounded time only. Files and folders made are the user's
// alone whatever the umask.
TEST(PreferencesFile, LocksBesideTheFileAreCheckedAndNeverWaitedOnForEver)
{
    struct Case {
        const char *what;
        std::function<void(Place &)> make;
        bool kept;
    };
    const auto lockPath = [](Place &p) { return p.path + QStringLiteral(".lock"); };
    const Case cases[] = {
        {"a FIFO as the lock",
         [&](Place &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath(p)).constData(), 0600), 0); }, false},
        {"a directory as the lock", [&](Place &p) { ASSERT_TRUE(QDir().mkdir(lockPath(p))); }, false},
        {"a link to a zero device as the lock",
         [&](Place &p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lockPath(p))); }, false},
        {"a link to a regular file as the lock",
         [&](Place &p) {
             writeTariff(p.dir.filePath(QStringLiteral("other")), "1");
             ASSERT_TRUE(QFile::link(p.dir.filePath(QStringLiteral("other")), lockPath(p)));
         },
         false},
        {"a FIFO as the old names lock",
         [](Place &p) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(p.path + QStringLiteral(".names-lock")).constData(), 0600),
                       0);
         },
         true},
        {"a FIFO as the old temporary file",
         [](Place &p) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(p.path + QStringLiteral(".tmp")).constData(), 0600), 0);
         },
         true},
        {"umask 000", [](Place &) { ::umask(0); }, true},
        {"umask 000 and a folder others can write",
         [](Place &p) {
             ::umask(0);
             ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(p.path).absolutePath()).constData(), 0777), 0);
         },
         true},
    };
    const mode_t umaskBefore = ::umask(022);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ::umask(022);
        Place place;
        writeTariff(place.path, "0.3");
        ::chmod(QFile::encodeName(place.path).constData(), 0644);
        c.make(place);
        const QStringList entriesBefore = place.entries();
        const Seen lockBefore = look(lockPath(place));
        prefs::File file(place.path);
        file.setLockWait(std::chrono::milliseconds(200));
        file.settings().setValue(QLatin1String(tariffKey), 0.7);
        EXPECT_EQ(prefs::save(file.settings()), c.kept);
        EXPECT_EQ(file.changesKept(), c.kept);
        EXPECT_DOUBLE_EQ(file.settings().value(QLatin1String(tariffKey)).toDouble(), 0.7);
        if (c.kept) {
            EXPECT_EQ(modeOf(place.path), mode_t(0600));
            EXPECT_EQ(modeOf(QFileInfo(place.path).absolutePath()), mode_t(0700));
            EXPECT_EQ(modeOf(lockPath(place)), mode_t(0600));
            EXPECT_TRUE(look(place.path).content.contains("ombrevalte.tariffPerKWh=0.7"));
        } else {
            EXPECT_EQ(look(lockPath(place)), lockBefore);
            EXPECT_EQ(place.entries(), entriesBefore);
            EXPECT_EQ(look(place.path).content, QByteArray("[General]\nombrevalte.tariffPerKWh=0.3\n"));
        }
    }
    ::umask(022);

    // A folder made under umask 000 is the user's alone.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config/Ombrevalte/Ombrevalte.conf"));
        ::umask(0);
        prefs::File file(path);
        file.settings().setValue(QLatin1String(tariffKey), 0.2);
        EXPECT_TRUE(file.save());
        ::umask(022);
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("config"))), mode_t(0700));
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("config/Ombrevalte"))), mode_t(0700));
        EXPECT_EQ(modeOf(path), mode_t(0600));
    }

    // Another process holding the lock: the save gives up after the wait, then succeeds once it is free.
    {
        Place place;
        writeTariff(place.path, "0.3");
        prefs::File file(place.path);
        file.setLockWait(std::chrono::milliseconds(300));
        const int held =
            ::open(QFile::encodeName(lockPath(place)).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        file.settings().setValue(QLatin1String(tariffKey), 0.8);
        EXPECT_FALSE(file.save());
        EXPECT_FALSE(file.changesKept());
        EXPECT_DOUBLE_EQ(file.settings().value(QLatin1String(tariffKey)).toDouble(), 0.8);
        ::close(held);
        EXPECT_TRUE(file.save());
        EXPECT_TRUE(file.changesKept());
        EXPECT_TRUE(look(place.path).content.contains("ombrevalte.tariffPerKWh=0.8"));
    }
    ::umask(umaskBefore);
}

// A session that starts while another instance saves again and again reads a usable file every time.
TEST(PreferencesFile, AFileReplacedByAnotherInstanceWhileOpeningIsStillUsable)
{
    using namespace std::chrono;
    Place place;
    writeTariff(place.path, "0.3");
    std::atomic<bool> stop = false;
    std::thread saver([&] {
        prefs::File other(place.path);
        for (int i = 0; !stop; ++i) {
            other.settings().setValue(QStringLiteral("ombrevalte.appearance"),
                                      i % 2 ? QStringLiteral("dark") : QStringLiteral("light"));
            other.save();
        }
    });
    int opened = 0;
    for (const auto end = steady_clock::now() + milliseconds(1500); steady_clock::now() < end; ++opened) {
        prefs::File file(place.path);
        ASSERT_EQ(file.problemAtStart(), Problem::none) << "after " << opened << " openings";
        ASSERT_TRUE(file.changesKept());
    }
    stop = true;
    saver.join();
}

// Two sessions each change their own preference: neither loses the other's, and each sees the other's.
TEST(PreferencesFile, SavesKeepWhatAnotherInstanceWrote)
{
    Place place;
    writeTariff(place.path, "0.3");
    prefs::File first(place.path);
    prefs::File second(place.path);
    first.settings().setValue(QLatin1String(tariffKey), 0.4);
    EXPECT_TRUE(first.save());
    second.settings().setValue(QStringLiteral("ombrevalte.appearance"), QStringLiteral("dark"));
    EXPECT_TRUE(second.save());
    EXPECT_TRUE(first.save());
    EXPECT_EQ(first.settings().value(QStringLiteral("ombrevalte.appearance")).toString(),
              QStringLiteral("dark"));
    EXPECT_DOUBLE_EQ(second.settings().value(QLatin1String(tariffKey)).toDouble(), 0.4);
    QSettings reread(place.path, QSettings::IniFormat);
    EXPECT_DOUBLE_EQ(reread.value(QLatin1String(tariffKey)).toDouble(), 0.4);
    EXPECT_EQ(reread.value(QStringLiteral("ombrevalte.appearance")).toString(), QStringLiteral("dark"));
}

// A file in the format QSettings has always written reads the same, names dictionary included, and a
// save writes it back in that format.
TEST(PreferencesFile, ExistingFilesReadTheSame)
{
    Place place;
    const QVariantMap names{{QStringLiteral("mac:3C22FB44209C"), QStringLiteral("Salon ⟨é⟩")},
                            {QStringLiteral("ip:192.168.1.5"), QStringLiteral("Imprimante, bureau")}};
    {
        QSettings old(place.path, QSettings::IniFormat);
        old.setValue(QLatin1String(tariffKey), 0.25);
        old.setValue(QStringLiteral("ombrevalte.appearance"), QStringLiteral("light"));
        old.setValue(QLatin1String(DeviceNameStore::preferenceKey), names);
    }
    const QByteArray written = look(place.path).content;
    prefs::File file(place.path);
    EXPECT_DOUBLE_EQ(file.settings().value(QLatin1String(tariffKey)).toDouble(), 0.25);
    EXPECT_EQ(file.settings().value(QStringLiteral("ombrevalte.appearance")).toString(),
              QStringLiteral("light"));
    EXPECT_EQ(file.settings().value(QLatin1String(DeviceNameStore::preferenceKey)).toMap(), names);
    EXPECT_TRUE(file.save());
    EXPECT_EQ(look(place.path).content, written); // nothing changed, nothing rewritten
    file.settings().setValue(QStringLiteral("ombrevalte.appearance"), QStringLiteral("dark"));
    EXPECT_TRUE(file.save());
    QSettings reread(place.path, QSettings::IniFormat);
    EXPECT_EQ(reread.value(QLatin1String(DeviceNameStore::preferenceKey)).toMap(), names);
    EXPECT_EQ(reread.value(QStringLiteral("ombrevalte.appearance")).toString(), QStringLiteral("dark"));
}

// Inotify events on one node, kept apart by kind.
struct Watch {
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    explicit Watch(const QString &path, uint32_t mask)
    {
        ::inotify_add_watch(fd, QFile::encodeName(path).constData(), mask);
    }
    ~Watch() { ::close(fd); }
    uint32_t seen()
    {
        uint32_t all = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const struct inotify_event *>(at);
                all |= event->mask;
                at += sizeof(struct inotify_event) + event->len;
            }
        }
        return all;
    }
};

// The file is swapped, again and again, between a regular file and a link to a device node, then
// between a regular file and a FIFO, while the program saves in a loop: the node is never opened for
// writing nor replaced, and no save hangs.
TEST(PreferencesFile, SwappingTheFileForANodeDuringSavesNeverReachesTheNode)
{
    using namespace std::chrono;
    const auto seconds = milliseconds(qEnvironmentVariableIntValue("OMBREVALTE_SWAP_MS") > 0
                                          ? qEnvironmentVariableIntValue("OMBREVALTE_SWAP_MS")
                                          : 10000);
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "link to a device node" : "FIFO");
        Place place;
        const QString node = place.dir.filePath(device ? QStringLiteral("node") : QStringLiteral("fifo"));
        const QByteArray nativeNode = QFile::encodeName(node);
        if (device) {
            if (::geteuid() != 0) {
                std::printf("making a device node needs root: the link leads to /dev/zero instead\n");
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), node));
            } else {
                ASSERT_EQ(::mknod(nativeNode.constData(), S_IFCHR | 0666, makedev(1, 5)), 0);
            }
        } else {
            ASSERT_EQ(::mkfifo(nativeNode.constData(), 0666), 0);
        }
        struct stat nodeBefore {};
        ASSERT_EQ(::stat(nativeNode.constData(), &nodeBefore), 0);
        writeTariff(place.path, "0.3");
        Watch watch(node, IN_MODIFY | IN_CLOSE_WRITE | IN_OPEN | IN_ACCESS | IN_DELETE_SELF);

        std::atomic<bool> stop = false;
        std::atomic<int> swaps = 0;
        std::thread swapper([&] {
            const QByteArray target = QFile::encodeName(place.path);
            const QByteArray staging =
                QFile::encodeName(place.dir.filePath(QStringLiteral("Ombrevalte/staging")));
            const QByteArray regular = "[General]\nombrevalte.tariffPerKWh=0.3\n";
            for (int i = 0; !stop; ++i) {
                ::unlink(staging.constData());
                if (i % 2 == 0) {
                    const int fd = ::open(staging.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                    (void)!::write(fd, regular.constData(), regular.size());
                    ::close(fd);
                } else if (device) {
                    (void)!::symlink(nativeNode.constData(), staging.constData());
                } else {
                    (void)!::link(nativeNode.constData(), staging.constData());
                }
                ::rename(staging.constData(), target.constData());
                ++swaps;
                std::this_thread::yield();
            }
        });
        int saves = 0;
        int written = 0;
        {
            prefs::File file(place.path);
            file.setLockWait(milliseconds(2000));
            const auto end = steady_clock::now() + seconds;
            while (steady_clock::now() < end) {
                file.settings().setValue(QLatin1String(tariffKey), 0.1 + (saves % 50) / 100.0);
                written += file.save() ? 1 : 0;
                ++saves;
            }
        }
        stop = true;
        swapper.join();
        std::printf("%d saves (%d written) during %d swaps\n", saves, written, swaps.load());
        EXPECT_GT(saves, 10);
        EXPECT_GT(swaps.load(), 10);
        struct stat nodeAfter {};
        ASSERT_EQ(::lstat(nativeNode.constData(), &nodeAfter), 0);
        EXPECT_EQ(nodeAfter.st_ino, nodeBefore.st_ino);
        EXPECT_EQ(nodeAfter.st_mode, nodeBefore.st_mode);
        EXPECT_EQ(nodeAfter.st_rdev, nodeBefore.st_rdev);
        EXPECT_EQ(watch.seen() &
                      (IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | (device ? IN_OPEN | IN_ACCESS : 0)),
                  0u);
        // Nothing of the program's is left behind. What a swap displaced while a save was putting its
        // file in place stays beside it, untouched: one of the swapper's files, or the node.
        for (const QString &entry : place.entries()) {
            if (entry == QStringLiteral("Ombrevalte.conf") ||
                entry == QStringLiteral("Ombrevalte.conf.lock") || entry == QStringLiteral("staging"))
                continue;
            SCOPED_TRACE(entry.toStdString());
            const QString left = place.dir.filePath(QStringLiteral("Ombrevalte/") + entry);
            const Seen seen = look(left);
            struct stat st {};
            ::stat(QFile::encodeName(left).constData(), &st);
            const bool swappersFile =
                seen.type == S_IFREG && seen.content == "[General]\nombrevalte.tariffPerKWh=0.3\n";
            const bool theNode = st.st_ino == nodeBefore.st_ino;
            EXPECT_TRUE(swappersFile || theNode);
        }
    }
}

} // namespace
