#pragma once
// A file that is loaded and saved as a whole by one two-way routine, and the periodic save of
// such a file. The timer that drives the periodic save belongs to the window layer: it calls
// PeriodicSave every SaveInterval milliseconds.

#include <cstdint>
#include <string>

class TRWFile {
public:
  virtual ~TRWFile() = default;
  const std::string& FileName() const { return FFileName; }
  // A different name makes the object reload everything.
  void SetFileName(const std::string& Name);
  // Loads everything (Save false) or saves everything (Save true).
  virtual void RWAll(bool Save) = 0;
  bool Open(const std::string& Name);

protected:
  std::string FFileName;
};

class TDFile : public TRWFile {
public:
  ~TDFile() override;
  uint32_t SaveInterval() const { return FSaveInterval; }
  // One tick of the periodic save: the file leaves the watch list while the program writes it
  // itself, so its own writes are never taken for changes by other programs, and is watched
  // again afterwards, also when saving failed. A change by another program that the user has
  // not answered the reload question about is kept: the file writes only this run's changes
  // into it, and the file stays watched with the change still to be offered.
  void PeriodicSave();
  // The reload handler of the watch list.
  void Reload(const std::string& Name);

protected:
  // Puts the file on the watch list under its present name, in place of an earlier entry.
  void Watch();
  // Another program changed the file and the user has not answered about it yet: the program's
  // own values must not be written over that change.
  bool ChangedOutside() const;

private:
  void Unwatch();
  const uint32_t FSaveInterval = 60000;
  bool FWatched = false;
  std::string FWatchedName;
};
