#include "app/InlineFills.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

// Qt's raster painter splits every fill of more than about a hundred spans (and every large image
// conversion) into pieces for the global thread pool and waits for them, unless the painting thread
// belongs to that pool. The window's frames at rest are small: waking a helper thread and waiting for
// it costs far more than the fill, and kept the application at several percent of a core while it only
// turns its radar. This definition stands in for the library's (the dynamic linker takes the
// executable's symbol first): asked about the main thread, the global pool answers yes, so those fills
// run where they were asked and draw the same pixels; every other question goes to the library.
bool QThreadPool::contains(const QThread *thread) const
{
    using Contains = bool (*)(const QThreadPool *, const QThread *);
    static const auto library = reinterpret_cast<Contains>(dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && thread == application->thread() && this == QThreadPool::globalInstance())
        return true;
    return library ? library(this, thread) : false;
}

namespace ombrevalte_entry {

bool paintsOnMainThreadOnly()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

} // namespace ombrevalte_entry
