#pragma once
// The main window on the simulated bench, with error boxes collected instead of shown.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

#include "frame/ErrorBox.h"
#include "app/Main.h"
#include "port/DeviceOptions.h"
#include "port/DeviceSession.h"
#include "controls/DButton.h"
#include "controls/DDropDownList.h"
#include "controls/DPageControl.h"
#include "services/Msg.h"
#include "port/RS232.h"
#include "tabs/CommonTab.h"
#include "tabs/GeneratorTab.h"
#include "tabs/GetCTab.h"
#include "tabs/GetFTab.h"
#include "tabs/GetHTab.h"
#include "tabs/GetRTab.h"
#include "tabs/GetUTab.h"
#include "tabs/In8Tab.h"
#include "tabs/Out8Tab.h"
#include "tabs/ProbeTab.h"
#include "tabs/TestTab.h"
#include "HookScope.h"
#include "services/MessageScope.h"
#include "port/DeviceChoiceScope.h"
#include "port/PortScopes.h"

struct TMainWindowFixture : ::testing::Test {
  TMainWindowFixture() { Main = std::make_unique<TfMain>("sim"); }
  ~TMainWindowFixture() override {
    QCoreApplication::removePostedEvents(&Pending);  // nothing of this test reaches the next one
    Main.reset();
  }
  template <typename T = QWidget>
  T* Find(const char* Name) {
    return Main->findChild<T*>(Name);
  }
  TDButton* Button(const char* Name) { return Find<TDButton>(Name); }
  // The texts of the reports made so far, parameters inserted.
  static QStringList Reported() {
    QStringList Texts;
    for (const TIgnore& Record : MessageHistory) Texts << QString::fromStdString(ReplaceParams(Record.Text, Record.Param));
    return Texts;
  }
  void ShowPage(TMainPage Page) {
    QTest::mouseClick(Main->PageControl1->Tabs(), Qt::LeftButton, {}, Main->PageControl1->Tabs()->TabRect(Page).center());
  }

  // Runs Action when the window next handles its messages (in a running loop: at a look) once Due
  // holds; until then it waits for the handling after. What has not run when the test ends is
  // dropped with the fixture.
  void WhenHandled(std::function<bool()> Due, std::function<void()> Action) {
    QMetaObject::invokeMethod(
        &Pending,
        [this, Due = std::move(Due), Action = std::move(Action)]() mutable {
          if (Due()) return Action();
          WhenHandled(std::move(Due), std::move(Action));
        },
        Qt::QueuedConnection);
  }

  TMessageHistoryScope History;
  TLineStateScope Lines;
  TSelectedPortScope Selected;
  TActivePortScope Backend;
  TDeviceChoiceScope Choice;
  QObject Pending;
  QStringList Errors;
  THookScope<TErrorBoxHandler> ErrorBoxes{SetErrorBoxHandler, [this](const QString& Text) { Errors << Text; }};
  std::unique_ptr<TfMain> Main;
};

