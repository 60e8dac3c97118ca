#pragma once
// The picture names a menu item is looked up under: its name without the trailing number (and an
// "_" before it), then shorter and shorter, cut before its last capital letter each time:
// "ViewLogFile1" gives ViewLogFile, ViewLog, View.

#include <string>
#include <vector>

std::vector<std::string> MenuPictureNames(const std::string& ItemName);
