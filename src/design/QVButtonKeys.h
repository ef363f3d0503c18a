#pragma once

class QAbstractButton;

// Return and Enter press the focused painted button, as Space does: on Linux the focused button is what
// Return activates, and a dialog's default button acts only when no other button has the focus. A held key
// presses once; its repeats do nothing.
namespace QVButtonKeys {

void install(QAbstractButton *button);

} // namespace QVButtonKeys
