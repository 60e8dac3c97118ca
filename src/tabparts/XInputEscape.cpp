#include "tabparts/XInputEscape.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {
class TXInputKeyboard final : public TEscapeKeyboard {
public:
  TXInputKeyboard(Display* Connection, int Opcode)
      : FDisplay(Connection), FOpcode(Opcode), FEscape(XKeysymToKeycode(Connection, XK_Escape)) {}
  ~TXInputKeyboard() override { XCloseDisplay(FDisplay); }

  // Key presses are asked for only while a run lasts: unread events would pile up at the server.
  void BeginRun() override {
    if (FRuns++ == 0) SelectRawKeyPresses(true);
    ReadPresses();  // forget those from before the run
  }
  void EndRun() override {
    if (FRuns == 0 || --FRuns > 0) return;
    SelectRawKeyPresses(false);
    ReadPresses();
  }
  bool PressedSinceLastLook() override { return ReadPresses(); }
  bool DownNow() override {
    if (FEscape == 0) return false;
    char Keys[32];
    XQueryKeymap(FDisplay, Keys);
    return (Keys[FEscape / 8] >> (FEscape % 8)) & 1;
  }

private:
  void SelectRawKeyPresses(bool On) {
    unsigned char Bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (On) XISetMask(Bits, XI_RawKeyPress);
    XIEventMask Mask{XIAllMasterDevices, static_cast<int>(sizeof Bits), Bits};
    XISelectEvents(FDisplay, DefaultRootWindow(FDisplay), &Mask, 1);
    XSync(FDisplay, False);  // in force before the run's first look
  }

  // Takes what the server has sent so far, without waiting; true when it holds a press of Escape.
  bool ReadPresses() {
    bool Pressed = false;
    while (XPending(FDisplay) > 0) {
      XEvent Event;
      XNextEvent(FDisplay, &Event);
      XGenericEventCookie& Cookie = Event.xcookie;
      if (Cookie.type != GenericEvent || Cookie.extension != FOpcode || !XGetEventData(FDisplay, &Cookie)) continue;
      if (Cookie.evtype == XI_RawKeyPress && static_cast<const XIRawEvent*>(Cookie.data)->detail == FEscape)
        Pressed = true;
      XFreeEventData(FDisplay, &Cookie);
    }
    return Pressed;
  }

  Display* FDisplay;
  int FOpcode;
  KeyCode FEscape;
  int FRuns = 0;
};
}  // namespace

const char* DisplayNameOf(Display* Connection) { return DisplayString(Connection); }

std::unique_ptr<TEscapeKeyboard> OpenXInputKeyboard(const char* DisplayName) {
  Display* Connection = XOpenDisplay(DisplayName);
  if (!Connection) return nullptr;
  int Opcode = 0, FirstEvent = 0, FirstError = 0;
  // 2.1 and later deliver raw events also while another client holds a grab.
  int Major = 2, Minor = 2;
  if (!XQueryExtension(Connection, "XInputExtension", &Opcode, &FirstEvent, &FirstError) ||
      XIQueryVersion(Connection, &Major, &Minor) != Success) {
    XCloseDisplay(Connection);
    return nullptr;
  }
  return std::make_unique<TXInputKeyboard>(Connection, Opcode);
}
