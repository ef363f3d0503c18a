// The application exactly as main() runs it, reporting when its main window is first shown and
// how much memory it holds once idle:
//   SHOWN_REALTIME_NS <nanoseconds since the epoch>
//   SHOWN_CPU_US <processor time the process used until then, microseconds>
//   IDLE_RSS_KB <resident kilobytes>
// With OMBREVALTE_PROBE_CPU_MS set, it also measures the processor time used while the window sits
// still (after OMBREVALTE_PROBE_IDLE_MS of settling) over that many milliseconds:
//   IDLE_CPU_US <processor microseconds> OVER_MS <wall milliseconds>
// The caller notes the time just before starting the process; the difference is the start-up time.
#include "app/Entry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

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

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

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
                std::printf("IDLE_RSS_KB %ld\n", residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
            const long long cpuStart = cpuMicroseconds();
            const long long wallStart = monotonicMilliseconds();
            QTimer::singleShot(cpuMs, &window, [cpuStart, wallStart] {
                std::printf("IDLE_CPU_US %lld OVER_MS %lld\n", cpuMicroseconds() - cpuStart,
                            monotonicMilliseconds() - wallStart);
                std::printf("IDLE_RSS_KB %ld\n", residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    };
    return ombrevalte_entry::run(argc, argv, hooks);
}
