#pragma once

namespace ombrevalte_entry {

// Asks Qt to run the raster painter's large fills on the painting thread instead of splitting them across a
// thread pool (see InlineFills.cpp), unless the user's environment already decides. Called before the
// application object is made.
void keepFillsOnMainThread();

// Whether the Qt library this process runs on reads that switch (6.8 and later).
bool qtReadsFillSwitch();

// Whether a large fill painted on the calling (main) thread ran there: paints one and watches whether any
// thread of the process started meanwhile. The entry point calls it, once the application object exists,
// on a Qt that reads the switch.
bool paintsOnMainThreadOnly();

} // namespace ombrevalte_entry
