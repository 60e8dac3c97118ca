#pragma once
// The program's command-line choices that the main window needs at creation.

#include <QString>
#include <QStringList>

struct TStartOptions {
  QString Device;  // "Device=<name>": the port device to open; empty for the default
};

// Parameters are case-insensitive and may start with "-" or "/"; others are left to later steps.
TStartOptions ReadStartOptions(const QStringList& Arguments);
