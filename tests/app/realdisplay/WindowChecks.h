#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <string>

class QWidget;
class RealDisplay;

// The application's fixed-size windows and sheets as the display server treats them, with real input:
// a request of the compositor or of the title bar to maximise one leaves the process alive and the
// window at its size; a sheet opens over its window and keeps the keyboard when the window behind it
// is clicked.
namespace windowchecks {

using Check = std::function<bool(RealDisplay &, QWidget &)>;

// By name, each with the launch arguments it adds to the demonstration.
const std::map<std::string, std::pair<Check, QStringList>> &all();

} // namespace windowchecks
