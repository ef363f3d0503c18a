#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <string>

class QWidget;
class RealDisplay;

// The Wi-Fi join and the rename sheet from the keyboard alone, on the real display, with what the
// accessibility bridge is told recorded beneath the program (run under xsession.py --network-manager
// --accessibility: a NetworkManager stand-in whose joins are refused, and Qt's bridge switched on).
namespace keyboardjoin {

using Check = std::function<bool(RealDisplay &, QWidget &)>;

// By name, each with the launch arguments it adds to the demonstration.
const std::map<std::string, std::pair<Check, QStringList>> &all();

// Makes the recorder of accessibility events the first handler, before the program installs its own;
// called before the program starts. Makes no Qt object.
void prepareBeforeStart(const std::string &name);

} // namespace keyboardjoin
