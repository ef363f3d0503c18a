#pragma once

#include "app/WindowRules.h"

class AppearanceController;
class QSize;
class QWidget;

// Gives main windows their identifier, title, minimum size, first size and appearance. It runs on
// the next turn of the loop after launch, 0.25 s after launch and at every activation; activation
// is frequent on Linux, so the first size and the off-screen repair are applied once per window
// and a window the user has sized is never reset.
class WindowStyler {
public:
    explicit WindowStyler(const AppearanceController *appearance) : m_appearance(appearance) {}

    void configureWindows();
    void configure(QWidget *window);

    // What the window adds above its content (an in-window menu bar): the minimum and first sizes are
    // the content's.
    static QSize chromeAbove(const QWidget *window);
    // Plain top-level windows can become the main window; dialogs, popups and tools cannot.
    static bool canBecomeMain(const QWidget *window);
    static windows::WindowFacts factsOf(const QWidget *window);

private:
    const AppearanceController *m_appearance;
};
