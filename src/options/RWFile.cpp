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

TDFile::~TDFile() { UnwatchFile(FFileName); }

void TDFile::PeriodicSave() {
  UnwatchFile(FFileName);
  struct TWatchAgain {
    TDFile* File;
    ~TWatchAgain() { WatchFile(File->FFileName, [File = File](const std::string& Name) { File->Reload(Name); }); }
  } WatchAgain{this};
  RWAll(true);
}

void TDFile::Reload(const std::string&) { RWAll(false); }
