#pragma once

class QWidget;
class RealDisplay;

// Tab and Shift+Tab through the main window with real keys: every stop shows a focus ring on screen.
bool focusWalk(RealDisplay &display, QWidget &main);
