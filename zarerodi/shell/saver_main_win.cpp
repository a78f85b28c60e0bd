/*
 * Turns the command line into a start mode and runs it. SaverMain prepares the instance, icon,
 * tick source and language, then classifies the first argument and sets startMode and, for some
 * modes, hostWindow. These globals carry the choice, so they are set before RunMainWindow or the
 * configuration dialog starts. argumentBuffer is shared too: looking up a window handle can
 * replace the option in it with the second argument.
 */
#include <windows.h>

#include "zarerodi/shell/config_dialog_win.h"
#include "zarerodi/shell/language.h"
#include "zarerodi/shell/main_window_win.h"
#include "zarerodi/shell/start_state_win.h"
#include "zarerodi/engine/animation.h"
#include "zarerodi/engine/shell_physics.h"
#include "zarerodi/resources/resource.h"

HINSTANCE appInstance = nullptr;
HICON appIcon = nullptr;
int spanishUi = 0;
StartMode startMode = static_cast<StartMode>(0);
HWND hostWindow = nullptr;
char argumentBuffer[kArgumentCapacity];

namespace {

// In the Spanish text one literal is split after \xFA, because the d that follows is a hex digit
// and would otherwise become part of the escape.
struct QuestionText {
  const char* title;
  const char* text;
};

// English, then Spanish (Windows-1252).
constexpr QuestionText StartQuestionTable[] = {
    {"Ziruzuve Screensaver: Please confirm!",
     "This is a menu dialog box: What Do you want to do?\n\nClick YES to open the Configuration "
     "Window.\n\nClick NO to open the Playing Window\n\nClick CANCEL to Preview Screensaver"},
    {"Ziruzuve Screensaver: Por favor confirme!",
     "Esto es un men\xFA de opciones: \xBFQu\xE9 desea hacer?\n\nHaga clic en \"SI\" Para abrir la "
     "ventana de configuraci\xF3n.\n\nHaga clic en \"NO\" para abrir la ventana l\xFA" "dica.\n\n"
     "haciendo clic en \"CANCELAR\" se abrir\xE1 el protector de pantalla."},
};

constexpr char kUsageTitle[] = "Solavintra ZareRodi Usage";
constexpr char kUsageText[] =
    "SYNTAX:\n\nZarerodi [parameter:handle]\n\n/p:handle\n\tPreview Mode:\n\thandle= Parent window "
    "handle (decimal ascii)\n\tto insert the preview child window.\n/c\n\tPopup the Configuration "
    "window,\n\tValues are stored in Window's Registry.\n/s\n\tScreensaver Mode.\n/r\n\tStandard "
    "Window Operation.";

// GetTickCount uses the WINAPI calling convention and returns a DWORD; this wrapper gives
// SetTickSource a plain function instead.
uint32_t SystemTick() { return GetTickCount(); }

void MixTickIntoRandom() { MixIntoRandom(GetTickCount()); }

// The handle's text: behind the option's colon (/p:HANDLE, /c:HANDLE), else the next argument.
// Read while argumentBuffer still holds the option.
const char* HandleText() {
  // "/p:131140" yields "131140", and "/p:" yields an empty text that still counts as found, so the
  // next argument is read only when the option has no colon behind its letter, as in "/p 1234".
  const char* inOption = HandleInOption(argumentBuffer);
  if (inOption != nullptr) return inOption;
  GetCommandArgument(2, argumentBuffer);
  return argumentBuffer;
}

// Does not check the number: a missing handle parses as 0, so the caller has to test the result
// with IsWindow.
HWND ArgumentWindow() {
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(ParseDecimal(HandleText())));
}

// The preview's host: a window named by its number, and not the desktop itself, which a
// preview child would cover with no way to end it. Null when there is no such host.
HWND PreviewHost() {
  uint32_t number = 0;
  if (!ReadWindowNumber(HandleText(), &number)) return nullptr;
  // Window handles have at most 32 significant bits, so a uint32_t can hold one on 64-bit Windows
  // too.
  HWND host = reinterpret_cast<HWND>(static_cast<UINT_PTR>(number));
  if (!IsWindow(host) || host == GetDesktopWindow()) return nullptr;
  return host;
}

}  // namespace

// The split fills the buffer before ClassifyArgument looks at it. The buffer must have room for
// kArgumentCapacity bytes.
ArgumentResult GetCommandArgument(int index, char* buffer) {
  return ClassifyArgument(SplitCommandLine(GetCommandLineA(), buffer, index), buffer);
}

int AskStartQuestion(bool spanish) {
  const QuestionText& q = StartQuestionTable[spanish ? 1 : 0];
  return MessageBoxA(nullptr, q.text, q.title, MB_ICONQUESTION | MB_YESNOCANCEL);
}

int SaverMain() {
  appInstance = GetModuleHandleA(nullptr);
  appIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_SAVER));
  ResetZarerodisState();
  SetTickSource(SystemTick);
  // The low word of the layout handle is the language identifier, so the language follows this
  // thread's keyboard layout, not the display language of Windows.
  const auto layout = reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0));
  spanishUi = IsSpanishLanguage(static_cast<uint16_t>(layout & 0xFFFF)) ? 1 : 0;

  // Index 0 is the program's own path; the option is argument 1.
  const ArgumentResult first = GetCommandArgument(1, argumentBuffer);
  switch (ChooseStartOption(first, argumentBuffer)) {
    case StartOption::Ask:
      switch (AskStartQuestion(spanishUi != 0)) {
        case IDYES: startMode = StartMode::Configure; break;
        case IDNO: startMode = StartMode::Play; break;
        // Cancel, Escape and a message box that could not be shown (result 0) all end up here and
        // start the saver.
        default:
          hostWindow = GetDesktopWindow();
          startMode = StartMode::Saver;
          break;
      }
      break;
    case StartOption::Usage: startMode = StartMode::Usage; break;
    case StartOption::Preview:
      hostWindow = PreviewHost();
      MixTickIntoRandom();
      if (hostWindow == nullptr) {
        MessageBoxA(nullptr, "Invalida Parent Window Handle", "NO Preview", MB_OK);
        return 1;  // whatever closed the box
      }
      startMode = StartMode::Preview;
      break;
    case StartOption::Saver:
      hostWindow = GetDesktopWindow();
      MixTickIntoRandom();
      startMode = StartMode::Saver;
      break;
    case StartOption::Configure:
      hostWindow = ArgumentWindow();
      // "/c" alone gives a null window, which IsWindow rejects, so the window in front takes its
      // place.
      if (!IsWindow(hostWindow)) hostWindow = GetForegroundWindow();
      startMode = StartMode::Configure;
      break;
    case StartOption::Play: startMode = StartMode::Play; break;
  }

  switch (startMode) {
    case StartMode::Configure: return static_cast<int>(RunConfigDialog(spanishUi != 0));
    case StartMode::Usage:
      MessageBoxA(nullptr, kUsageText, kUsageTitle, MB_OK);
      return 0;
    // Saver, Preview and Play share this path, and their exit code is 0 however the window ended.
    default:
      RunMainWindow();
      return 0;
  }
}
