// The image view's settings in the options file.

#include "controls/DImage.h"
#include "services/Msg.h"
#include "numeric/DParser.h"
#include "options/DIniFile.h"

void TDImage::Serialize(TDIniFile& Ini, bool Save) {
  // The section is the control's name, prefixed with the parent's name and a dot when there is a
  // parent.
  const QString Parent = parentWidget() ? parentWidget()->objectName() + "." : QString();
  const std::string Section = (Parent + objectName()).toStdString();
  // A stored zoom that fails to convert is reported, and the zoom falls back to 1.
  try {
    const long double Zoom = Ini.RWFGF(Section, "Zoom", FZoom, 1, Save);
    if (!Save) SetZoom(double(Zoom));
  } catch (const EConvertError& Error) {
    ReportError(Error.what());
    SetZoom(1);
  }
  Ini.RWNum(Section, "OffsetX", FOfsX, Save);
  Ini.RWNum(Section, "OffsetY", FOfsY, Save);
  uint8_t Mode = uint8_t(FDisplayMode);
  Ini.RWEnum(Section, DisplayModeInfo, Mode, Save);
  // A number beyond the modes (a hand-edited file) keeps the mode.
  if (!Save && Mode <= dmFitHeight) SetDisplayMode(TDisplayMode(Mode));
  Ini.RWBool(Section, "Center", Center, Save);
  Ini.RWBool(Section, "Grate", Grate, Save);
  // The colour is stored as 24-bit RGB; loading puts full opacity back in.
  int32_t Colour = int32_t(GrateColor.rgb() & 0xFFFFFF);
  Ini.RWNum(Section, "GrateColor", Colour, Save);
  // Saving stops here; after a load, the scroll state, zoom menu and picture follow the new
  // values.
  if (Save) return;
  GrateColor = QColor::fromRgb(QRgb(uint32_t(Colour) | 0xFF000000u));
  UpdateScrollState();
  UpdateZoomMenu();
  Repaint();
}
