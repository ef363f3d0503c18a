#pragma once

class QAccessibleEvent;

// Keeps screen readers from being flooded. A screen reader asks the program about every event it gets,
// one question at a time, and a key pressed meanwhile waits behind them: a panel built afresh, whose
// widgets are named before they show, or a window hidden, whose every widget reports that it hid,
// would leave it silent for seconds. So nothing is said of a widget that is not shown (being built,
// hidden or going away) but the new name of one that has shown before, a subtree that hides is said
// once by its topmost widget, and a subtree that shows is said once, a turn of the event loop later,
// by the topmost widget that showed in that turn.
namespace QVQuietEvents {

// Whether `event` is kept from screen readers (an event held to be said later counts as kept).
bool isUnheard(QAccessibleEvent *event);

} // namespace QVQuietEvents
