#pragma once
// The program's places on the desktop: launcher entries (.desktop files) in the applications
// menu and on the desktop, and the autostart entry that starts it with the session.

#include <string>

// 0 = applications menu, 1 = desktop, 2 = quick launch (which has no place here: always absent).
enum TShortcutKind { skStartMenu, skDesktop, skQuickLaunch };
enum TShortcutAction { saExists, saCreate, saDelete };

// The launcher file of a kind; empty for quick launch. The desktop folder is the one
// xdg-user-dir names, else HOME/Desktop.
std::string ShortcutFileName(TShortcutKind Kind);
// saExists: whether the file is there; saCreate: writes it (folder first); saDelete: deletes it
// when present. The result is whether the file exists (saExists) or the action succeeded.
bool ShortcutFile(TShortcutKind Kind, TShortcutAction Action);

// $XDG_CONFIG_HOME/autostart/<InternalName>.desktop
std::string RunAtStartupFileName();
// Writes the autostart entry: the program file quoted, a blank, then Parameters.
bool RegisterRunAtStartup(const std::string& Parameters = "-Minimized");
// Deletes it when present.
bool UnregisterRunAtStartup();
bool RunAtStartupRegistered();

// A program file as one argument of a desktop entry's Exec key: quoted, with the characters that
// the quoting and the field codes reserve escaped, then escaped as the key's string value.
std::string DesktopExecArgument(const std::string& Argument);
