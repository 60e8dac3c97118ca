#pragma once
// The pictures beside the instruments: Graphics/<name>.png in the program's folder.

#include <QString>

class QLabel;

// The folder of the tab pictures, ending in "/".
QString GraphicsFolder();
// Shows Folder + BaseName + ".png" in Control; a missing or unreadable file leaves it empty.
bool LoadTabPicture(QLabel* Control, const QString& Folder, const QString& BaseName);
