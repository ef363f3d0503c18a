// The application exactly as main() runs it, reporting when its main window is first shown and
// how much memory it holds once idle:
//   SHOWN_REALTIME_NS <nanoseconds since the epoch>
//   SHOWN_CPU_US <processor time the process used until then, microseconds>
//   IDLE_RSS_KB <resident kilobytes>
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
    hooks.mainWindowShown = [idleMs](QWidget &window) {
        std::printf("SHOWN_REALTIME_NS %lld\n", realtimeNanoseconds());
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("SHOWN_CPU_US %lld\n", cpu.tv_sec * 1000000LL + cpu.tv_nsec / 1000);
        std::fflush(stdout);
        QTimer::singleShot(idleMs, &window, [] {
            std::printf("IDLE_RSS_KB %ld\n", residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    };
    return ombrevalte_entry::run(argc, argv, hooks);
}
