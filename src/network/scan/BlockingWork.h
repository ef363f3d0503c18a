#pragma once

#include "network/scan/Completion.h"

#include <QThreadPool>

#include <type_traits>
#include <variant>

namespace ombrevalte {

// Thread pools for calls that block. Wake-ups and table reads never share threads with reverse
// look-ups, so a stalled resolver cannot hold up the wake-up of a later scan.
QThreadPool *blockingPool();
QThreadPool *lookupPool();

// Runs `work` on `pool`; awaiting the result resumes the caller on the main thread. A plain
// function rather than a coroutine, so the work object is never a coroutine parameter (GCC 12
// destroys closure temporaries passed to a coroutine inside a co_await expression twice).
template <typename Work> auto runBlocking(QThreadPool *pool, Work work)
{
    using Result = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Result>) {
        Completion<std::monostate> done;
        pool->start([done, work = std::move(work)]() mutable {
            work();
            done.report(std::monostate{});
        });
        return done.wait();
    } else {
        Completion<Result> done;
        pool->start([done, work = std::move(work)]() mutable { done.report(work()); });
        return done.wait();
    }
}

} // namespace ombrevalte
