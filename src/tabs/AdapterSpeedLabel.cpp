/*
 * Adds a word-wrapped label and fills it with the speeds measured for the active tty device; for
 * other devices its text and tooltip stay empty.
 */
#include "tabs/AdapterSpeedLabel.h"

#include <QWidget>

#include "controls/DLabel.h"
#include "controls/FormBuilder.h"
#include "port/AdapterSpeed.h"
#include "port/PortIo.h"
#include "port/TtyPortIo.h"

TDLabel* AddAdapterSpeedLabel(QWidget* Tab) {
  TDLabel* Label = AddCaptionLabel(Tab, "LabelAdapterSpeed", {8, 180, 233, 34}, "");
  Label->SetWordWrap(true);
  return Label;
}

void ShowAdapterSpeed(TDLabel* Label) {
  // The cast gives null when the active port is not a tty device, which leaves the text and the
  // tooltip empty.
  const auto* Tty = dynamic_cast<const TTtyPortIo*>(&ActivePortIo());
  QString Text;
  // A tty device that has not been measured gets no text, but it still gets the AdapterSpeedText
  // tooltip.
  if (Tty && Tty->Speed().Measured()) {
    const TAdapterSpeed& Speed = Tty->Speed();
    Text = QString("%1 reads/s (probe), switch %2 (shortest generator interval)")
               .arg(Speed.ReadsPerSecond())
               .arg(QString::fromStdString(FormatShortDuration(Speed.SwitchNs)));
  }
  Label->SetCaption(Text);
  Label->setToolTip(Tty ? QString::fromStdString(AdapterSpeedText(Tty->DeviceId(), Tty->Speed())) : QString());
}
