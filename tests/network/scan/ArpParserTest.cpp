#include "network/scan/ARPCache.h"
#include "network/scan/LinuxSources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace ombrevalte;

TEST(ArpToolText, EntriesAndRejections)
{
    const QString text =
        QStringLiteral("? (192.168.1.1) at 0:1b:63:a:b:c on en0 ifscope [ethernet]\n"
                       "router.lan (192.168.1.2) at 00-1B-63-0A-0B-0D on en0\n"
                       "? (192.168.1.3) at (incomplete) on en0 ifscope [ethernet]\n"
                       "? (192.168.1.255) at ff:ff:ff:ff:ff:ff on en0 ifscope [ethernet]\n"
                       "? (224.0.0.251) at 1:0:5e:0:0:fb on en0 ifscope permanent [ethernet]\n"
                       "? (192.168.1.4) at 0:1b:63:a:b on en0\n"
                       "? (192.168.1.5) at 0:1b:63:a:b:c:d on en0\n"
                       "? (192.168.1.6) at 0:1b:63:abc:b:c on en0\n"
                       "? (192.168.1.7) at 0:1b:63:a:b:g on en0\n"
                       "? 192.168.1.8 at 0:1b:63:a:b:c on en0\n"
                       "? (192.168.1) at 0:1b:63:a:b:c on en0\n"
                       "? (192.168.1.9) 0:1b:63:a:b:c on en0\n"
                       "? () at 0:1b:63:a:b:c\n"
                       "? (192.168.1.10) at\n"
                       "? (192.168.1.11) at 1:1:1:1:1:1 on en0\n"
                       "? (192.168.1.11) at 2:2:2:2:2:2 on en0\n"
                       "\n\n");
    const ArpSnapshot parsed = ARPCache::parse(text);
    const ArpSnapshot expected{
        {QStringLiteral("192.168.1.1"), QStringLiteral("00:1B:63:0A:0B:0C")},
        {QStringLiteral("192.168.1.2"), QStringLiteral("00:1B:63:0A:0B:0D")},
        {QStringLiteral("224.0.0.251"), QStringLiteral("01:00:5E:00:00:FB")},
        {QStringLiteral("192.168.1.11"), QStringLiteral("02:02:02:02:02:02")},
    };
    EXPECT_EQ(parsed, expected);
    EXPECT_TRUE(ARPCache::parse(QString()).isEmpty());
}

TEST(ArpToolText, HostileLinesNeverCrash)
{
    const QStringList hostile = {
        QStringLiteral("((((((((((( at at at"),
        QStringLiteral(")(192.168.1.1)) at) 0:0:0:0:0:1:"),
        QStringLiteral("? (192.168.1.1 at 0:0:0:0:0:1"),
        QStringLiteral("? (1.1.1.1)at 0:0:0:0:0:1"),
        QStringLiteral("? (1.1.1.1) at ::::::::"),
        QStringLiteral("? (1.1.1.1) at -:-:-:-:-:-"),
        QStringLiteral("? (1.1.1.1) at ٠:١:٢:٣:٤:٥"),
        QString(4096, QLatin1Char('(')),
        QStringLiteral("? (1.1.1.1) at ") + QString(100000, QLatin1Char(':')),
        QString::fromLatin1("? (1.1.1.1\0) at 0:0:0:0:0:1", 27),
    };
    for (const QString &line : hostile)
        EXPECT_TRUE(ARPCache::parse(line).isEmpty()) << line.left(60).toStdString();
}

TEST(ProcNetArp, CompleteEntriesOnly)
{
    const QByteArray text = "IP address       HW type     Flags       HW address            Mask     Device\n"
                            "10.77.0.1        0x1         0x2         02:00:00:00:00:01     *        veth0\n"
                            "10.77.0.7        0x1         0x6         b8:27:eb:00:00:07     *        veth0\n"
                            "10.77.0.8        0x1         0x0         00:00:00:00:00:00     *        veth0\n"
                            "10.77.0.9        0x1         0x2         00:00:00:00:00:00     *        veth0\n"
                            "10.77.0.10       0x1         0x2         ff:ff:ff:ff:ff:ff     *        veth0\n"
                            "10.77.0.11       0x1         0xZ         02:00:00:00:00:0b     *        veth0\n"
                            "10.77.0.12       0x1         0x2         02:00:00:00:00        *        veth0\n"
                            "10.77.0          0x1         0x2         02:00:00:00:00:0c     *        veth0\n"
                            "10.77.0.13 0x1 0x2\n"
                            "garbage\n"
                            "\n";
    const ArpSnapshot expected{
        {QStringLiteral("10.77.0.1"), QStringLiteral("02:00:00:00:00:01")},
        {QStringLiteral("10.77.0.7"), QStringLiteral("B8:27:EB:00:00:07")},
    };
    EXPECT_EQ(ARPCache::parseProcNetArp(text), expected);
}

TEST(ProcNetArp, SourceReadsFileAndTreatsMissingAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("IP address HW type Flags HW address Mask Device\n192.168.7.2 0x1 0x2 aa:bb:cc:dd:ee:ff * "
                   "eth0\n");
    }
    ProcArpSource source(path);
    const ArpSnapshot table = QCoro::waitFor(source.snapshot());
    EXPECT_EQ(table.value(QStringLiteral("192.168.7.2")), QStringLiteral("AA:BB:CC:DD:EE:FF"));

    ProcArpSource missing(dir.filePath(QStringLiteral("absent")));
    EXPECT_TRUE(QCoro::waitFor(missing.snapshot()).isEmpty());

    // A directory cannot be read as a table.
    ProcArpSource directory(dir.path());
    EXPECT_TRUE(QCoro::waitFor(directory.snapshot()).isEmpty());
}
