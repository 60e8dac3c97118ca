#pragma once
// The parameters every start of the program understands: "Help", "Minimized" and "Exit".

// Registers them in this order.
void RegisterCommonParams();
