/*
 * Gives the program's menus their pictures and their own drawing. SetMenuPictures walks the menu
 * of each top-level item, recursing into submenus. It installs the one shared TMenuItemStyle and
 * the bar's font on every pop-up and gives each item without an icon the picture MenuPicture finds
 * for its object name. MenuPicture tries the names MenuPictureNames yields, shades pictures of few
 * colours and scales them to 16 x 16. The style then sizes each menu item from its caption and
 * shortcut and draws background, highlight, picture or mark, frame, text and submenu arrow itself;
 * other elements go to the proxied style.
 */
#include "frame/MenuLook.h"

#include <QAction>
#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionMenuItem>

#include "services/Files.h"
#include "settings/GlobalOptions.h"
#include "settings/MenuPictureNames.h"

namespace {
// The picture starts at left + 3, so the caption at 22 leaves 3 px between them.
constexpr int PictureSize = 16;
constexpr int CaptionLeft = 22;
// Room after the text, which the desktop leaves beside menu items drawn by a program.
constexpr int RightMargin = 8;

// One style for all menus; it follows the application's style.
TMenuItemStyle& MenuItemStyle() {
  // Created once and never deleted, so every menu can point at the same style for the whole run;
  // setStyle does not hand ownership to the menu.
  static auto* Style = new TMenuItemStyle;
  return *Style;
}

// A picture of few colours gets the program's shading: darker at the bottom, like the drawn items.
QImage Shaded(QImage Picture) {
  // Converted to 32 bits so that each pixel can be read and set, rather than the colour table.
  Picture = Picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < Picture.height(); ++y) {
    // Percent runs from 100 in the top row to 140 in the bottom one, and each value is divided by
    // it: a value of 255 stays 255 at the top and becomes 182 at the bottom (255 * 100 / 140). A
    // one-row picture divides by max(1, 0) = 1.
    const int Percent = 100 + 40 * y / std::max(1, Picture.height() - 1);
    for (int x = 0; x < Picture.width(); ++x) {
      const QColor Pixel = Picture.pixelColor(x, y);
      Picture.setPixelColor(x, y, QColor::fromHsv(Pixel.hsvHue(), Pixel.hsvSaturation(), Pixel.value() * 100 / Percent, Pixel.alpha()));
    }
  }
  return Picture;
}

void SetPictures(QMenu* Menu, const QFont& Font) {
  Menu->setStyle(&MenuItemStyle());
  Menu->setFont(Font);  // the pop-ups are windows of their own: they take the form's font from here
  for (QAction* Item : Menu->actions()) {
    if (Item->isSeparator()) continue;
    if (Item->icon().isNull()) {
      // Only items still without an icon get one, so an icon set elsewhere is kept.
      const QImage Picture = MenuPicture(Item->objectName().toStdString());
      if (!Picture.isNull()) Item->setIcon(QIcon(QPixmap::fromImage(Picture)));
    }
    if (Item->menu()) SetPictures(Item->menu(), Font);
  }
}

// An item's text is its caption (with "&" before the underlined letter), a tab and the shortcut.
void SplitText(const QString& Text, QString& Caption, QString& Shortcut) {
  const int Tab = Text.indexOf('\t');
  // "&Open\tCtrl+O" gives the caption "&Open" and the shortcut "Ctrl+O"; without a tab the whole
  // text is the caption and the shortcut is empty.
  Caption = Text.left(Tab < 0 ? Text.size() : Tab);
  Shortcut = Tab < 0 ? QString() : Text.mid(Tab + 1);
}

// Removes each "&" not followed by another, for measuring: "&Save" becomes "Save", and "A&&B"
// loses only its second "&", becoming "A&B".
QString WithoutMnemonic(QString Caption) { return Caption.remove(QRegularExpression("&(?!&)")); }

void DrawShadowedText(QPainter* Painter, const QRect& Rect, int Flags, const QString& Text, const QColor& Color) {
  // The text is drawn first in translucent white, one pixel right and down, then in Color at its
  // place, so a light edge shows below and to the right.
  Painter->setPen(QColor(255, 255, 255, 110));
  Painter->drawText(Rect.translated(1, 1), Flags, Text);
  Painter->setPen(Color);
  Painter->drawText(Rect, Flags, Text);
}
}  // namespace

QImage MenuPicture(const std::string& ItemName) {
  for (const std::string& Name : MenuPictureNames(ItemName)) {
    const std::string File = GraphDir + "Images/" + Name + ".png";
    if (!FileExists(File)) continue;
    QImage Picture(QString::fromStdString(File));
    if (Picture.isNull()) return {};  // found, but not a picture: the item goes without
    // Palette pictures of 1 to 15 colours are shaded; true-colour pictures (colorCount 0) and
    // fuller palettes are taken as they are.
    if (Picture.colorCount() > 0 && Picture.colorCount() < 16) Picture = Shaded(Picture);
    // IgnoreAspectRatio: a picture that is not square is stretched to fill 16 x 16.
    return Picture.scaled(PictureSize, PictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return {};
}

void SetMenuPictures(QWidget* Menu) {
  // Only items with a submenu are walked; the bar's own items keep their usual look.
  for (QAction* Top : Menu->actions())
    if (Top->menu()) SetPictures(Top->menu(), Menu->font());
}

int TMenuItemStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const {
  // The small icon size matches the 16-pixel pictures.
  if (Metric == PM_SmallIconSize) return PictureSize;
  return QProxyStyle::pixelMetric(Metric, Option, Widget);
}

QSize TMenuItemStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                                       const QWidget* Widget) const {
  const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (Type != CT_MenuItem || !Item) return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  // A separator is 11 px high, whatever its text.
  if (Item->menuItemType == QStyleOptionMenuItem::Separator) return {Size.width(), 5 + 6};
  QFont Font = Item->font;
  // drawControl draws the default item bold too, so it is measured bold here, or its text would
  // not fit.
  if (Item->menuItemType == QStyleOptionMenuItem::DefaultItem) Font.setBold(true);
  const QFontMetrics Metrics(Font);
  QString Caption, Shortcut;
  SplitText(Item->text, Caption, Shortcut);
  // For "&Open\tCtrl+O", if "Open" measures 30 px and "Ctrl+O" measures 40 px, the width is 22 +
  // 30 + 40 + 8 + 8 = 108, plus 8 more for a submenu.
  int Width = CaptionLeft + Metrics.horizontalAdvance(WithoutMnemonic(Caption));
  if (!Shortcut.isEmpty()) Width += Metrics.horizontalAdvance(Shortcut) + 8;
  if (Item->menuItemType == QStyleOptionMenuItem::SubMenu) Width += 8;
  Width += RightMargin;
  return {Width, 5 + Metrics.boundingRect("Wg").height()};
}

void TMenuItemStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                 const QWidget* Widget) const {
  const auto* Item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (Element != CE_MenuItem || !Item) return QProxyStyle::drawControl(Element, Option, Painter, Widget);
  const QRect Rect = Item->rect;
  const QPalette& Colors = Item->palette;
  const bool Enabled = Item->state & State_Enabled;
  const bool Highlighted = Enabled && (Item->state & State_Selected);
  // Every return after this one restores the painter first, so it is left as it came.
  Painter->save();

  // The background: the menu colour, with the texture option a soft vertical gradient.
  const QColor Face = Colors.color(QPalette::Window);
  // With the texture option the item's top is 6% lighter than the menu colour and its bottom 4%
  // darker.
  if (GlobalOptionOn(goWindowBackgroundTexture)) {
    QLinearGradient Gradient(Rect.topLeft(), Rect.bottomLeft());
    Gradient.setColorAt(0, Face.lighter(106));
    Gradient.setColorAt(1, Face.darker(104));
    Painter->fillRect(Rect, Gradient);
  } else {
    Painter->fillRect(Rect, Face);
  }

  if (Item->menuItemType == QStyleOptionMenuItem::Separator) {
    const int y = Rect.center().y();
    Painter->setPen(Colors.color(QPalette::Dark));
    Painter->drawLine(Rect.left() + 2, y, Rect.right() - 2, y);
    Painter->setPen(Colors.color(QPalette::Light));
    Painter->drawLine(Rect.left() + 2, y + 1, Rect.right() - 2, y + 1);
    return Painter->restore();
  }
  // The highlight is drawn over the background, so it covers the gradient.
  if (Highlighted) Painter->fillRect(Rect, Colors.color(QPalette::Highlight));

  // The picture is centred vertically: in an item 21 px high it starts at top + 2.
  const QRect PictureRect(Rect.left() + 3, Rect.top() + (Rect.height() - PictureSize) / 2, PictureSize, PictureSize);
  const QColor TextColor = !Enabled ? Colors.color(QPalette::Disabled, QPalette::WindowText)
                           : Highlighted ? Colors.color(QPalette::HighlightedText)
                                         : Colors.color(QPalette::WindowText);
  // A picture takes the place of a mark. A radio item without one draws a filled or an empty
  // circle as text; a check item draws a check mark only while it is checked.
  if (!Item->icon.isNull()) {
    Item->icon.paint(Painter, PictureRect, Qt::AlignCenter, Enabled ? QIcon::Normal : QIcon::Disabled);
  } else if (Item->checkType == QStyleOptionMenuItem::Exclusive) {
    Painter->setPen(TextColor);
    Painter->drawText(PictureRect, Qt::AlignCenter, Item->checked ? QString(QChar(0x25CF)) : QString(QChar(0x25CB)));
  } else if (Item->checkType == QStyleOptionMenuItem::NonExclusive && Item->checked) {
    QStyleOption Mark(*Item);
    Mark.rect = PictureRect;
    // Only Enabled and On are kept, so the selected state and the item's other flags do not change
    // how the mark looks.
    Mark.state = Enabled ? State_Enabled | State_On : State_On;
    proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &Mark, Painter, Widget);
  }
  if (Item->checked) {  // checked items are framed
    Painter->setPen(Highlighted ? Colors.color(QPalette::HighlightedText) : Colors.color(QPalette::Dark));
    // An item is barely higher than its picture: the frame keeps to the item's own pixels (a drawn
    // rectangle's outline reaches one pixel beyond its right and bottom edge).
    Painter->drawRect(PictureRect.adjusted(-2, -2, 1, 1).intersected(Rect.adjusted(0, 0, -1, -1)));
  }

  QFont Font = Item->font;
  if (Item->menuItemType == QStyleOptionMenuItem::DefaultItem) Font.setBold(true);
  Painter->setFont(Font);
  QString Caption, Shortcut;
  SplitText(Item->text, Caption, Shortcut);
  // The text stops 4 px before the right edge, or 12 px for a submenu, which keeps it clear of the
  // arrow drawn from right - 10.
  const int ArrowRoom = RightMargin / 2 + (Item->menuItemType == QStyleOptionMenuItem::SubMenu ? 8 : 0);
  const QRect TextRect = Rect.adjusted(CaptionLeft, 0, -ArrowRoom, 0);
  // TextDontClip lets the shadow, which lies one pixel lower and further right, draw past the text
  // rectangle.
  const int Flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::TextDontClip;
  DrawShadowedText(Painter, TextRect, Flags | Qt::AlignLeft, Caption, TextColor);
  if (!Shortcut.isEmpty()) DrawShadowedText(Painter, TextRect, Flags | Qt::AlignRight, Shortcut, TextColor);

  if (Item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    QStyleOption Arrow(*Item);
    Arrow.rect = QRect(Rect.right() - 10, Rect.top(), 8, Rect.height());
    // Both text roles are given the item's colour so that the arrow follows the disabled and
    // highlighted states, whichever role the style draws it with.
    Arrow.palette.setColor(QPalette::ButtonText, TextColor);
    Arrow.palette.setColor(QPalette::WindowText, TextColor);
    proxy()->drawPrimitive(PE_IndicatorArrowRight, &Arrow, Painter, Widget);
  }
  Painter->restore();
}
