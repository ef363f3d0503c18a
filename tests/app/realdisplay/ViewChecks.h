#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <string>

class QWidget;
class RealDisplay;

// What sheets and popovers look like on screen and where they lie, with real input: every sheet is
// opaque over its window; a sheet closes the popovers of its window and keeps them closed; the in-window
// sheet casts its shadow; a popover opened by a launch option lies under its button; the main window fits
// a small screen and scrolls its content.
namespace viewchecks {

using Check = std::function<bool(RealDisplay &, QWidget &)>;

// By name, each with the launch arguments it adds to the demonstration.
const std::map<std::string, std::pair<Check, QStringList>> &all();

} // namespace viewchecks
