#pragma once

#include <QIcon>

// The application icon rendered from the mark at build time (the same images the icon theme gets
// on install). Null when the executable was linked without its rendered assets (some tests).
QIcon applicationIcon();

// Gives every window the application icon and ties the windows to the installed desktop entry.
void installApplicationIcon();
