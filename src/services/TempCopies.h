#pragma once
// The copies a protected write makes: the new content in AppTempDir, and, when the target lies on
// another file system, a hidden sibling of the target that is renamed over it. Their names are
// short whatever the target's ("~<process id>-<n>"), so that any valid file name can be saved,
// and no two processes share one. A copy whose process no longer runs is the leftover of a run
// that ended in the middle of a save (a crash, a kill); such leftovers go at the next start.

#include <string>

// A name in AppTempDir that no file has yet, for a copy of this process.
std::string NewTempCopyName();
// Creates the hidden sibling of Target (a full name) for a replace across file systems, mode
// 0600, after noting its name in AppTempDir where that has room, so that a run cut short leaves
// nothing behind for good. Returns the open handle, or -1 with errno; Sibling gets the name.
int CreateSiblingCopy(const std::string& Target, std::string& Sibling);
// The sibling is gone (renamed over the target, or deleted): its note goes too.
void ForgetSiblingCopy(const std::string& Sibling);
// Removes the copies and siblings of runs of the program that no longer run; at start.
void RemoveLeftoverCopies();
