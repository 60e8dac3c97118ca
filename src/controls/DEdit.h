#pragma once
// The platform's single-line edit with Ctrl+A selecting the whole text.

#include <QLineEdit>

class TDEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TDEdit(QWidget* Parent = nullptr);
  // A read-only field in the button-face colour, for values the program shows.
  void SetReadOnlyFace();
  // Shows a value from its start (setText alone leaves the view at the end of a long text).
  void ShowText(const QString& Text);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// True for Ctrl+A, the select-all key of the edits and memos.
bool IsSelectAllKey(const QKeyEvent* Event);
