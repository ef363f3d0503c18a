#pragma once

#include <avahi-common/watch.h>

namespace ombrevalte {

// Avahi's poll interface served by the Qt event loop of the thread that creates it
// (QSocketNotifier for watches, QTimer for time-outs). Must outlive every Avahi object using it.
class AvahiQtPoll {
public:
    AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll &) = delete;
    AvahiQtPoll &operator=(const AvahiQtPoll &) = delete;

    const AvahiPoll *api() const { return &m_api; }

private:
    AvahiPoll m_api;
};

} // namespace ombrevalte
