#pragma once
// The "Sounds" dialog: whether messages play the desktop's event sounds, which event each kind
// of message plays, and a button to hear one.

#include <string>
#include <vector>

class QWidget;

struct TSoundEvent {
  std::string Caption;  // "Warning message"
  std::string Event;    // "dialog-warning"
};

// The kinds of message with a sound, and their events.
std::vector<TSoundEvent> SoundEvents();
// Runs the dialog modally.
void OpenSoundsDialog(QWidget* Owner);
