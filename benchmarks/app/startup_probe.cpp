// The application exactly as main() runs it, reporting when its main window is first shown and
// how much memory it holds once idle:
//   SHOWN_REALTIME_NS <nanoseconds since the epoch>
//   SHOWN_CPU_US <processor time the process used until then, microseconds>
//   IDLE_RSS_KB <resident kilobytes>
//   IDLE_RSS_PARTS_KB <anonymous> <file-backed> <shared memory> (the three parts of the resident figure)
//   IDLE_PSS_KB <proportional kilobytes> (the process's share of every page it maps: a page mapped by
//     n processes, a shared library's or a window buffer the display server maps too, counts 1/n)
// and, with OMBREVALTE_PROBE_SMAPS naming a file, copies /proc/self/smaps there at that moment.
// With OMBREVALTE_PROBE_CPU_MS set, it also measures the processor time used while the window sits
// still (after OMBREVALTE_PROBE_IDLE_MS of settling) over that many milliseconds:
//   IDLE_CPU_US <processor microseconds> OVER_MS <wall milliseconds>
// and, with OMBREVALTE_PROBE_PAINTS set, which widgets repainted in that time, busiest first:
//   PAINT <paint events> <painted kilopixels> <class> <object name>
// The caller notes the time just before starting the process; the difference is the start-up time.
#include "app/Entry.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include <cstdio>
#include <ctime>

namespace {

long long realtimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long cpuMicroseconds()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1000000LL + cpu.tv_nsec / 1000;
}

long long monotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

long statusKilobytes(const QByteArray &status, const char *field)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The resident figure and its parts: RssShmem counts the shared-memory segments (Wayland buffers,
// X shared-memory images) the process has touched, which the display server maps as well.
void printResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    std::printf("IDLE_RSS_KB %ld\n", statusKilobytes(text, "VmRSS:"));
    std::printf("IDLE_RSS_PARTS_KB %ld %ld %ld\n", statusKilobytes(text, "RssAnon:"),
                statusKilobytes(text, "RssFile:"), statusKilobytes(text, "RssShmem:"));
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    const QByteArray shares = rollup.open(QIODevice::ReadOnly) ? rollup.readAll() : QByteArray();
    std::printf("IDLE_PSS_KB %ld\n", statusKilobytes(shares, "Pss:"));
    const QString smaps = qEnvironmentVariable("OMBREVALTE_PROBE_SMAPS");
    if (!smaps.isEmpty()) {
        // QFile::copy trusts the size, which /proc reports as nothing.
        QFile map(QStringLiteral("/proc/self/smaps"));
        QFile copy(smaps);
        if (map.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            copy.write(map.readAll());
    }
}

// Counts paint events per widget while installed on the application.
class PaintCensus : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // A widget without a name is told apart by its parent's.
            QString name = watched->objectName();
            if (name.isEmpty() && watched->parent())
                name = QStringLiteral("(in %1)").arg(watched->parent()->objectName());
            Tally &tally = m_tallies[QStringLiteral("%1 %2").arg(
                QString::fromLatin1(watched->metaObject()->className()), name)];
            ++tally.events;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                tally.pixels += static_cast<long long>(rect.width()) * rect.height();
        }
        return false;
    }

    void print() const
    {
        QList<QPair<QString, Tally>> rows;
        for (auto it = m_tallies.cbegin(); it != m_tallies.cend(); ++it)
            rows.append({it.key(), it.value()});
        std::sort(rows.begin(), rows.end(),
                  [](const auto &a, const auto &b) { return a.second.pixels > b.second.pixels; });
        for (const auto &[name, tally] : rows)
            std::printf("PAINT %d %lld %s\n", tally.events, tally.pixels / 1000, qPrintable(name));
    }

private:
    struct Tally {
        int events = 0;
        long long pixels = 0;
    };
    QHash<QString, Tally> m_tallies;
};

} // namespace

int main(int argc, char **argv)
{
    const int idleMs = qEnvironmentVariableIntValue("OMBREVALTE_PROBE_IDLE_MS") > 0
                           ? qEnvironmentVariableIntValue("OMBREVALTE_PROBE_IDLE_MS")
                           : 3000;
    ombrevalte_entry::Hooks hooks;
    const int cpuMs = qEnvironmentVariableIntValue("OMBREVALTE_PROBE_CPU_MS");
    hooks.mainWindowShown = [idleMs, cpuMs](QWidget &window) {
        std::printf("SHOWN_REALTIME_NS %lld\n", realtimeNanoseconds());
        std::printf("SHOWN_CPU_US %lld\n", cpuMicroseconds());
        std::fflush(stdout);
        QTimer::singleShot(idleMs, &window, [&window, cpuMs] {
            if (cpuMs <= 0) {
                printResident();
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
            auto *census = qEnvironmentVariableIsSet("OMBREVALTE_PROBE_PAINTS") ? new PaintCensus : nullptr;
            if (census)
                QCoreApplication::instance()->installEventFilter(census);
            const long long cpuStart = cpuMicroseconds();
            const long long wallStart = monotonicMilliseconds();
            QTimer::singleShot(cpuMs, &window, [cpuStart, wallStart, census] {
                std::printf("IDLE_CPU_US %lld OVER_MS %lld\n", cpuMicroseconds() - cpuStart,
                            monotonicMilliseconds() - wallStart);
                if (census) {
                    QCoreApplication::instance()->removeEventFilter(census);
                    census->print();
                    delete census;
                }
                printResident();
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    };
    return ombrevalte_entry::run(argc, argv, hooks);
}
