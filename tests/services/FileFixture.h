#pragma once
// A private folder tree for one test, the program's paths computed inside it, and a message
// dialog whose answers the test gives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "services/Files.h"
#include "services/Msg.h"
#include "HookScope.h"
#include "RecordingLog.h"
#include "services/MessageScope.h"

// Answers each question through a function of the shown record; "&Ignore" or "OK" by default.
struct TAnsweringPresenter final : TMessagePresenter {
  std::function<std::string(const TIgnore&)> Answer = [](const TIgnore& Record) {
    return Record.Buttons.size() > 1 ? std::string("&Ignore") : std::string("OK");
  };
  bool Showing = false;
  bool Visible() const override { return Showing; }
  void Present(size_t ActItem) override {
    Showing = true;
    const std::string Caption = Answer(MessageHistory[ActItem]);
    const TStrings& Buttons = MessageHistory[ActItem].Buttons;
    AnswerRecord(ActItem, int(std::find(Buttons.begin(), Buttons.end(), Caption) - Buttons.begin()), false, false);
    Showing = false;
  }
};

// The program's paths, to be put back after a test.
inline auto PathGlobals() {
  return std::tie(WorkDir, ExeFileName, ExeDir, GraphDir, SoundsDir, DataDir, TempDir, AppTempDir, AppDataDir,
                  UserAppDir, UserAppDirExisted, MainIniFileName, MainLogFileName, EnvironmentTable);
}

// The program's paths inside a fresh folder tree: bin/ holds the program, home/ is HOME, tmp/
// is TMPDIR. The tree goes when the object does.
class TTempPaths {
public:
  TTempPaths()
      : RestorePaths([Saved = std::apply([](const auto&... Path) { return std::make_tuple(Path...); }, PathGlobals())] {
          PathGlobals() = Saved;
        }) {
    char Pattern[] = "/tmp/lintavo-test-XXXXXX";
    Root = std::string(mkdtemp(Pattern)) + "/";
    for (const char* Folder : {"bin", "home", "tmp"}) std::filesystem::create_directories(Root + Folder);
    SetPaths();
  }
  // The paths go back to what they were, so that no later test looks into the removed tree.
  ~TTempPaths() {
    RestorePaths();
    std::filesystem::remove_all(Root);
  }
  void SetPaths(TEnvironmentTable Extra = {}) {
    TEnvironmentTable Environment = Extra;  // first, so that they stand for the defaults below
    Environment.insert(Environment.end(), {{"HOME", Root + "home"}, {"TMPDIR", Root + "tmp"}});
    ComputePaths(Root + "bin/lintavo", Root, Environment);
  }
  static std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }
  static void Put(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary) << Bytes;
  }

  std::string Root;

private:
  std::function<void()> RestorePaths;
};

class FileFixture : public ::testing::Test, protected TTempPaths {
protected:
  // The texts of the messages given so far, with their parameters.
  static std::vector<std::string> Messages() {
    std::vector<std::string> Texts;
    for (const TIgnore& Record : MessageHistory) Texts.push_back(ReplaceParams(Record.Text, Record.Param));
    return Texts;
  }

  TMessageHistoryScope History;
  TAnsweringPresenter Presenter;
  THookScope<TMessagePresenter*> Presenting{SetMessagePresenter, &Presenter};
  TRecordingLog Log;
};
