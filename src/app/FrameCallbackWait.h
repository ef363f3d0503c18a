#pragma once

#include <QVersionNumber>

// How long Qt's Wayland platform lets a compositor take over a frame before it takes the window for
// hidden. Qt's own wait is 100 ms; once the late frame comes it repaints the window whole at once,
// outside the pacing of repaints to frames (app/FramePacing.h): on a busy machine, where a compositor is
// often that late, each such repaint may need a third window buffer (17 MB at scale 2). A second matches
// the pacing's own wait.
//
// It rests on what Qt does without saying so, measured on Qt 6.4.2: its Wayland platform reads
// QT_WAYLAND_FRAME_CALLBACK_TIMEOUT (milliseconds) from the process's environment for each window it
// makes. Outside the measured versions the program sets nothing (the Wayland real-display checks
// frame_wait and frame_wait_user fail when a measured version no longer reads it). Programs the
// application starts get the environment the user started it with (state/ProgramLauncher), never this.
namespace frame_callback_wait {

// The wait the program asks for, in milliseconds.
inline constexpr int programMs = 1000;

// Whether Qt `version` is one the variable was measured on (6.4).
bool measuredOn(const QVersionNumber &version);

// Before the application object: on a measured Qt, asks for the program's wait unless the user set one
// (the user's choice stands). Elsewhere it does nothing.
void install();

} // namespace frame_callback_wait
