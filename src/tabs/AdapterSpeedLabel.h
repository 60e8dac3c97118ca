#pragma once
// The line of the Common tab that tells what a tty device lets the instruments reach: status
// reads a second (the probe's resolution) and the time of an output switch (the generator's
// shortest interval), as timed when the device was opened. Empty for the other devices.

class QWidget;
class TDLabel;

// Adds the label to the Common tab, under the device list.
TDLabel* AddAdapterSpeedLabel(QWidget* Tab);
// Shows the figures of the device in use.
void ShowAdapterSpeed(TDLabel* Label);
