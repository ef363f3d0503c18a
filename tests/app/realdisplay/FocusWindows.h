#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <string>

class QWidget;
class RealDisplay;

// Tab and Shift+Tab with real keys through the detail panel, the rename sheet, the popovers, help,
// About and the update sheets: every stop shows its focus ring on screen, in both appearances.
namespace focuswindows {

using Check = std::function<bool(RealDisplay &, QWidget &)>;

// By name, each with the launch arguments it adds to the demonstration; "…_dark" ones in the dark
// appearance.
const std::map<std::string, std::pair<Check, QStringList>> &all();

// What a check needs in place before the program starts: the program hands the programs it starts
// the environment it was itself started with, so a stand-in browser goes first on PATH beforehand.
// Makes no Qt object.
void prepareBeforeStart(const std::string &name);

} // namespace focuswindows
