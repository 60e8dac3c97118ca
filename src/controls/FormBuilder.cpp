/*
 * Each helper calls Place, which makes a control of the wanted type as a child of Parent, names it
 * and sets its rectangle, and then sets the few properties that kind needs. Parent owns the result
 * through Qt's parent-child tree; callers keep the pointer only to fill or connect it.
 */
#include "controls/FormBuilder.h"

#include <QComboBox>
#include <QLabel>

#include "controls/DBevel.h"
#include "controls/DButton.h"
#include "controls/DDropDownList.h"
#include "controls/DEdit.h"
#include "controls/DLabel.h"
#include "controls/DMemo.h"

namespace {
template <typename T>
T* Place(QWidget* Parent, const char* Name, QRect Where) {
  // Name is read as Latin-1, and Where is the control's rectangle in Parent's coordinates.
  auto* Control = new T(Parent);
  Control->setObjectName(QString::fromLatin1(Name));
  Control->setGeometry(Where);
  return Control;
}
}  // namespace

TDLabel* AddCaptionLabel(QWidget* Parent, const char* Name, QRect Where, const QString& Caption, bool Shadow) {
  auto* Label = Place<TDLabel>(Parent, Name, Where);
  Label->SetBevelOuter(TBevelCut::bvNone);
  Label->SetTransparent(true);
  // Only a true Shadow gives the caption a font shadow; by default it is drawn flat.
  Label->SetFontShadow(Shadow ? 1 : 0);
  Label->SetCaption(Caption);
  return Label;
}

TDLabel* AddValueLabel(QWidget* Parent, const char* Name, QRect Where) {
  auto* Label = Place<TDLabel>(Parent, Name, Where);
  Label->SetBevelOuter(TBevelCut::bvLowered);
  Label->SetAlignment(Qt::AlignRight);
  Label->SetFontShadow(1);
  return Label;
}

TDButton* AddButton(QWidget* Parent, const char* Name, QRect Where, const QString& Caption, bool AutoChange) {
  auto* Button = Place<TDButton>(Parent, Name, Where);
  Button->SetCaption(Caption);
  Button->SetAutoChange(AutoChange);
  return Button;
}

QComboBox* AddComboBox(QWidget* Parent, const char* Name, QRect Where, const QString& Text, const QStringList& Items) {
  auto* Combo = Place<QComboBox>(Parent, Name, Where);
  // Editable, so any text can stand in the box, while NoInsert keeps typed text out of the item
  // list.
  Combo->setEditable(true);
  Combo->setInsertPolicy(QComboBox::NoInsert);
  Combo->setMaxVisibleItems(16);
  Combo->addItems(Items);
  // Set after addItems, because filling an empty box makes the first item current and shows its
  // text; this puts Text back in the edit field.
  Combo->setEditText(Text);
  return Combo;
}

TDDropDownList* AddDropDownList(QWidget* Parent, const char* Name, QRect Where) {
  auto* Combo = Place<TDDropDownList>(Parent, Name, Where);
  Combo->setMaxVisibleItems(16);
  return Combo;
}

TDEdit* AddEdit(QWidget* Parent, const char* Name, QRect Where) { return Place<TDEdit>(Parent, Name, Where); }

TDMemo* AddMemo(QWidget* Parent, const char* Name, QRect Where) { return Place<TDMemo>(Parent, Name, Where); }

TDEdit* AddReadOnlyEdit(QWidget* Parent, const char* Name, QRect Where) {
  // Same placing as AddEdit, with the read-only face added on top.
  auto* Edit = AddEdit(Parent, Name, Where);
  Edit->SetReadOnlyFace();
  return Edit;
}

TDBevel* AddDivider(QWidget* Parent, const char* Name, QRect Where) { return Place<TDBevel>(Parent, Name, Where); }

QLabel* AddPicture(QWidget* Parent, const char* Name, QRect Where) {
  auto* Picture = Place<QLabel>(Parent, Name, Where);
  Picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The parent's background shows through wherever the picture does not draw.
  Picture->setAttribute(Qt::WA_TranslucentBackground);
  return Picture;
}
