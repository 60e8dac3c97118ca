#pragma once
#include <QFont>

// The font of the program's windows: a sans font near 8 points, set in pixels so that the fixed
// layouts hold at any screen resolution.
QFont WindowFont();
