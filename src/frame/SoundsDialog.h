#pragma once
// The "Sounds" dialog: where the program's sounds live and which of them are present. Sounds are
// optional: a sound whose file is missing is simply not played.

#include <string>
#include <vector>

class QWidget;

struct TSoundEvent {
  std::string Caption;   // "Error message"
  std::string FileName;  // full name in the sounds folder
  bool Present;
};

// The events with a sound, and their files in SoundsDir.
std::vector<TSoundEvent> SoundEvents();
void OpenSoundsDialog(QWidget* Owner);
