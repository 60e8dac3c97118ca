#pragma once
// What the options file needs to know of an enumeration to store its values by name: the type's
// name (its key, without the leading "T") and the enumerators' names in order.

#include <string>
#include <vector>

struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names;
  // "TWindowState" stores under "WindowState".
  std::string Key() const { return !TypeName.empty() && TypeName[0] == 'T' ? TypeName.substr(1) : TypeName; }
};

// The states of a window: normal, minimized, maximized.
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
inline const TEnumInfo WindowStateInfo{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
