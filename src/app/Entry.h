#pragma once

#include <functional>

class QWidget;

// The whole program: Qt application, French locale, preferences, view model, windows, event loop.
namespace ombrevalte_entry {

struct Hooks {
    // Called once, when the main window has been shown for the first time.
    std::function<void(QWidget &mainWindow)> mainWindowShown;
};

int run(int argc, char **argv, const Hooks &hooks = {});

} // namespace ombrevalte_entry
