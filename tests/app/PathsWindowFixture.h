#pragma once
// The main window with the program's paths in a fresh folder tree, and file dialogs answered by
// the test: Choose names the file the next dialog confirms; an empty name cancels it.

#include <QFileDialog>

#include "MainWindowFixture.h"
#include "frame/FileDialog.h"
#include "services/FileFixture.h"

struct TPathsWindowFixture : TTempPaths, TMainWindowFixture {
  TPathsWindowFixture() {
    Saved = SetFileDialogRunner([this](QFileDialog& Dialog) {
      Proposed = Dialog.selectedFiles().value(0).toStdString();
      if (Chosen.empty()) return false;
      Dialog.setDirectory(QString::fromStdString(ExtractFilePath(Chosen)));
      Dialog.selectFile(QString::fromStdString(ExtractFileName(Chosen)));
      return true;
    });
  }
  ~TPathsWindowFixture() override { SetFileDialogRunner(Saved); }

  std::string Chosen;    // the file the next dialog confirms
  std::string Proposed;  // the file the last dialog opened with
  TFileDialogRunner Saved;
};
