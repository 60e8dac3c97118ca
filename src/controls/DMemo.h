#pragma once
// The platform's multi-line memo with Ctrl+A selecting all lines.

#include <QPlainTextEdit>

class TDMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TDMemo(QWidget* Parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
};
