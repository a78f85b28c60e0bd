/*
 * Builds the configuration dialog in memory from a control table and runs it modally. On opening,
 * the registry settings are loaded into the shared saverSettings and shown in the controls. While
 * the dialog is open, edits live only in the controls. Save copies saverSettings, overlays the
 * switches, has the numbers checked, and only then replaces saverSettings, writes the registry and
 * closes the dialog. Closing in another way drops the edits.
 */
#include "zarerodi/shell/config_dialog_win.h"

#include <commctrl.h>

#include <iterator>

#include "zarerodi/shell/about_box_win.h"
#include "zarerodi/shell/config_dialog.h"
#include "common/dialog/dialog_template_win.h"
#include "zarerodi/shell/settings_store_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/engine/animation.h"
#include "zarerodi/resources/resource.h"

namespace {

constexpr uint32_t kControlStyle = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kGroupStyle = kControlStyle | WS_TABSTOP | BS_GROUPBOX;
// An auto check box flips its own tick before its click arrives, so ConfigProc never sets the tick
// of the clicked box.
constexpr uint32_t kCheckStyle = kControlStyle | WS_TABSTOP | BS_FLAT | BS_AUTOCHECKBOX;
constexpr uint32_t kLabelStyle = kControlStyle | SS_LEFT;
// 0x8000 has no name among the edit styles; the number fields have always carried it.
constexpr uint32_t kNumberStyle =
    kControlStyle | WS_BORDER | WS_TABSTOP | 0x8000 | ES_NUMBER | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY attaches an up-down to the control created just before it, so each must directly
// follow its edit box in the table. UDS_ALIGNRIGHT then moves it to that box's right edge,
// whatever x the table gives. UDS_NOTHOUSANDS keeps 1000 from becoming "1,000", which
// GetDlgItemInt could not translate.
constexpr uint32_t kUpDownStyle = kControlStyle | UDS_NOTHOUSANDS | UDS_ARROWKEYS |
                                  UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
constexpr uint32_t kButtonStyle = kControlStyle | WS_TABSTOP | BS_FLAT | BS_PUSHBUTTON;
// ENTER in a number field presses the default button, here Close, and so leaves without saving.
constexpr uint32_t kDefaultButtonStyle = kControlStyle | WS_TABSTOP | BS_FLAT | BS_DEFPUSHBUTTON;

// One control of the template. Positions and sizes are dialog units, which scale with the dialog's
// font, not pixels.
struct ConfigControl {
  uint16_t id;
  uint16_t classAtom;  // 0: the up-down class by name
  uint32_t style;
  int16_t x, y, cx, cy;
  const char* english;
  const char* spanish;
};

// Template (and tab) order. Spanish texts are Windows-1252.
constexpr ConfigControl ConfigControlTable[] = {
    {kEffectsGroupId, kButtonClass, kGroupStyle, 8, 4, 260, 72, "Efects", "Efectos"},
    {kBlurBoxId, kButtonClass, kCheckStyle, 32, 22, 210, 12, "&Light And Smoke (Blur MMX).",
     "&Luz y Humo (Blur MMX)."},
    {kAirBoxId, kButtonClass, kCheckStyle, 32, 36, 210, 12, "&Gravity And Atmosphere.",
     "Grav&edad y Atm\xF3sfera."},
    {kFarBoxId, kButtonClass, kCheckStyle, 32, 50, 210, 12, "C&olor Shifting Chemical (Far View).",
     "C&olores Qu\xEDmicos (Vista Distante)."},
    {kIntervalGroupId, kButtonClass, kGroupStyle, 8, 82, 126, 60, "&Interval", "&Intervalo"},
    {kDelayedBoxId, kButtonClass, kCheckStyle, 32, 94, 100, 12, "&Delayed.", "&Retardado."},
    {kViolentBoxId, kButtonClass, kCheckStyle, 32, 108, 100, 12, "&Violent.", "&Violento."},
    {kLifeLabelId, kStaticClass, kLabelStyle, 32, 124, 40, 12, "Max. Life:", "Vi&da M\xE1&x.:"},
    {kLifeId, kEditClass, kNumberStyle, 84, 122, 40, 12, "", ""},
    {kLifeUpDownId, 0, kUpDownStyle, 218, 122, 28, 12, "", ""},
    {kFireGroupId, kButtonClass, kGroupStyle, 142, 82, 126, 60, "Fire", "Fuego"},
    {kShellsLabelId, kStaticClass, kLabelStyle, 166, 96, 40, 12, "Shells:", "Ca&bezas:"},
    {kShellsId, kEditClass, kNumberStyle, 218, 94, 40, 12, "", ""},
    {kShellsUpDownId, 0, kUpDownStyle, 218, 94, 28, 12, "", ""},
    {kSparksLabelId, kStaticClass, kLabelStyle, 166, 110, 40, 12, "Sparks:", "C&hispas:"},
    {kSparksId, kEditClass, kNumberStyle, 218, 108, 40, 12, "", ""},
    {kSparksUpDownId, 0, kUpDownStyle, 218, 108, 28, 12, "", ""},
    // Wider than the labels above it, up to the edit box: "Max. Power:" wraps in 40 units.
    {kPowerLabelId, kStaticClass, kLabelStyle, 166, 124, 50, 12, "Max. Power:", "Poder M\xE1&x.:"},
    {kPowerId, kEditClass, kNumberStyle, 218, 122, 40, 12, "", ""},
    {kPowerUpDownId, 0, kUpDownStyle, 218, 122, 28, 12, "", ""},
    {kAboutButtonId, kButtonClass, kButtonStyle, 8, 150, 60, 16, "&About...", "&Acerca..."},
    {kSaveButtonId, kButtonClass, kButtonStyle, 142, 150, 60, 16, "&Save", "&Guardar"},
    {kCloseButtonId, kButtonClass, kDefaultButtonStyle, 208, 150, 60, 16, "&Close", "&Cerrar"},
};

// Ties a check box to the engine effect that decides its first tick and to the setting that Save
// writes.
struct SwitchBox {
  int id;
  Effect effect;
  uint32_t SaverSettings::*field;
};

constexpr SwitchBox SwitchBoxTable[] = {
    {kBlurBoxId, Effect::Blur, &SaverSettings::blur},
    {kAirBoxId, Effect::Air, &SaverSettings::air},
    {kFarBoxId, Effect::Far, &SaverSettings::farView},
};

// LoadSettings must come first: every control below is filled from saverSettings.
void InitConfigDialog(HWND dialog) {
  SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
  LoadSettings();
  // A box is ticked exactly when the saver would use the effect (Far 2 is off, as in the saver).
  for (const SwitchBox& box : SwitchBoxTable) {
    if (SettingTurnsOn(saverSettings, box.effect)) CheckDlgButton(dialog, box.id, BST_CHECKED);
  }
  // The interval boxes are not stored; they are derived from Life. 500 ticks Delayed, 100 ticks
  // Violent, and 300 leaves both clear. The two numbers must match those ConfigProc writes.
  if (saverSettings.life == 100) {
    CheckDlgButton(dialog, kViolentBoxId, BST_CHECKED);
  } else if (saverSettings.life == 500) {
    CheckDlgButton(dialog, kDelayedBoxId, BST_CHECKED);
  }
  for (const NumberRule& rule : NumberRuleTable) {
    SetDlgItemInt(dialog, rule.editId, saverSettings.*rule.field, FALSE);
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word.
    SendDlgItemMessageA(dialog, rule.upDownId, UDM_SETRANGE, 0,
                        MAKELPARAM(rule.maximum, rule.minimum));
  }
}

void SaveFromDialog(HWND dialog) {
  SaverSettings edited = saverSettings;
  // Writes only 0 or 1, so a stored Far of 2, shown unticked, is saved as 0.
  for (const SwitchBox& box : SwitchBoxTable)
    edited.*box.field = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED ? 1 : 0;
  // One entry per row of NumberRuleTable, in the same order, as CheckNumbers expects; a fifth rule
  // needs a larger array here and there.
  NumberInput inputs[4];
  for (int i = 0; i < 4; ++i) {
    BOOL translated = FALSE;
    // An empty box gives value 0 with translated FALSE; the flag tells it from a typed 0.
    inputs[i].value = GetDlgItemInt(dialog, NumberRuleTable[i].editId, &translated, FALSE);
    inputs[i].translated = translated != FALSE;
  }
  const NumberCheck check = CheckNumbers(inputs, edited);
  if (!check.ok) {
    // Only the focus tells the user which number is refused; nothing is stored.
    SendMessageA(dialog, WM_NEXTDLGCTL,
                 reinterpret_cast<WPARAM>(GetDlgItem(dialog, check.failedEditId)), TRUE);
    return;
  }
  // Set before the registry is written: if that fails, the message appears, the dialog still
  // closes, and the new values stay in memory.
  saverSettings = edited;
  if (SaveSettings() == -1)
    MessageBoxA(dialog, "Error Accessing the Window's Registry", "Registry error", MB_OK);
  EndDialog(dialog, 0);
}

}  // namespace

INT_PTR CALLBACK ConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: InitConfigDialog(dialog); break;
    case WM_COMMAND:
      // Compares the whole wParam, whose high word is the notification code. A click has code 0,
      // so the bare id matches; EN_CHANGE from the Life box arrives as 0x030003F1 and matches
      // nothing.
      switch (wParam) {
        // Runs on unticking too: Life is set to 500 either way.
        case kDelayedBoxId:
          CheckDlgButton(dialog, kViolentBoxId, BST_UNCHECKED);
          SetDlgItemInt(dialog, kLifeId, 500, FALSE);
          break;
        case kViolentBoxId:
          CheckDlgButton(dialog, kDelayedBoxId, BST_UNCHECKED);
          SetDlgItemInt(dialog, kLifeId, 100, FALSE);
          break;
        case kAboutButtonId: ShowConfigAbout(dialog, spanishUi != 0); break;
        case kSaveButtonId: SaveFromDialog(dialog); break;
        case kCloseButtonId: EndDialog(dialog, 0); break;
      }
      break;
    case WM_CLOSE:
    case WM_DESTROY: EndDialog(dialog, 0); break;
  }
  return FALSE;
}

// The result does not tell Save from Close: ConfigProc ends the dialog with 0 in both cases.
INT_PTR RunConfigDialog(bool spanish) {
  const DialogHeader header = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER |
                                   DS_SETFONT | DS_FIXEDSYS,
                               static_cast<uint16_t>(std::size(ConfigControlTable)),
                               0, 0, 276, 176,
                               spanish ? "Configurar Solavintra Vuzivivi"
                                       : "Configure Solavintra Vuzivivi",
                               8, "MS Sans Serif"};
  DialogTemplate dialog;
  NewDialogTemplate(dialog, 4096, header);
  // Adds exactly as many items as the header announced, since both come from ConfigControlTable.
  for (const ConfigControl& c : ConfigControlTable) {
    const DialogItem item = {c.id, c.classAtom, c.classAtom == 0 ? "msctls_updown32" : nullptr,
                             spanish ? c.spanish : c.english, 0, c.x, c.y, c.cx, c.cy, c.style};
    AddDialogItem(dialog, item);
  }
  return RunModalTemplate(appInstance, dialog, hostWindow, ConfigProc, 0);
}
