/*
 * Shows an error as a message box that does not block the caller, unless a handler is set through
 * SetErrorBoxHandler, which then gets the text in place of the window. ErrorsToBox wraps an action
 * so a std::exception it throws ends up in this box.
 */
#include "frame/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "base/Hook.h"

namespace {
THook<void(const QString&)> Handler;
}

TErrorBoxHandler SetErrorBoxHandler(TErrorBoxHandler NewHandler) { return Handler.Set(std::move(NewHandler)); }

void ShowErrorBox(const QString& Text) {
  if (Handler) return Handler(Text);
  // Shown without a nested event loop, so a report from inside a running instrument returns at once.
  auto* Box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), Text, QMessageBox::Ok,
                              QApplication::activeWindow());
  // The box deletes itself when closed, because nothing else keeps the pointer.
  Box->setAttribute(Qt::WA_DeleteOnClose);
  Box->setWindowModality(Qt::ApplicationModal);
  Box->show();
}

std::function<void()> ErrorsToBox(std::function<void()> Action) {
  return [Action = std::move(Action)] {
    try {
      // Only std::exception and types derived from it are caught; anything else passes on.
      Action();
    } catch (const std::exception& Error) {
      ShowErrorBox(QString::fromStdString(Error.what()));
    }
  };
}
