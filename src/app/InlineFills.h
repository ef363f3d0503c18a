#pragma once

namespace ombrevalte_entry {

// Whether the raster painter runs every fill on the main thread instead of splitting large ones across
// Qt's global thread pool (see InlineFills.cpp). The entry point calls it, which also links the override
// into the executable.
bool paintsOnMainThreadOnly();

} // namespace ombrevalte_entry
