#include "options/RWFile.h"

#include "options/WatchList.h"

void TRWFile::SetFileName(const std::string& Name) {
  if (Name == FFileName) return;
  FFileName = Name;
  RWAll(false);
}

bool TRWFile::Open(const std::string& Name) {
  SetFileName(Name);
  return true;
}

TDFile::~TDFile() { Unwatch(); }

void TDFile::Watch() {
  Unwatch();
  FWatchedName = FFileName;
  FWatched = true;
  WatchFile(FWatchedName, [this](const std::string& Name) { Reload(Name); });
}

void TDFile::Unwatch() {
  if (FWatched) UnwatchFile(FWatchedName);
  FWatched = false;
}

bool TDFile::ChangedOutside() const { return FWatched && WatchedFileChanged(FWatchedName); }

void TDFile::PeriodicSave() {
  // A change by another program that the user has not answered about stays watched, so that the
  // question still comes: the save keeps it and writes only this run's own changes into it.
  if (ChangedOutside()) {
    RWAll(true);
    return;
  }
  Unwatch();
  struct TWatchAgain {
    TDFile* File;
    ~TWatchAgain() { File->Watch(); }
  } WatchAgain{this};
  RWAll(true);
}

void TDFile::Reload(const std::string&) { RWAll(false); }
