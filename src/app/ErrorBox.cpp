#include "app/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TErrorBoxHandler Handler;
}

TErrorBoxHandler SetErrorBoxHandler(TErrorBoxHandler NewHandler) {
  TErrorBoxHandler Previous = std::move(Handler);
  Handler = std::move(NewHandler);
  return Previous;
}

void ShowErrorBox(const QString& Text) {
  if (Handler) return Handler(Text);
  // Shown without a nested event loop, so a report from inside a running instrument returns at once.
  auto* Box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), Text, QMessageBox::Ok,
                              QApplication::activeWindow());
  Box->setAttribute(Qt::WA_DeleteOnClose);
  Box->setWindowModality(Qt::ApplicationModal);
  Box->show();
}
