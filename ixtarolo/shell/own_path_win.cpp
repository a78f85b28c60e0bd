#include "ixtarolo/shell/own_path_win.h"
#include "ixtarolo/shell/command_argument_win.h"

wchar_t ownPath[kOwnPathSize];
ModuleFileNameReader readModuleFileName = GetModuleFileNameW;

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");

void ReadOwnPath() {
  static wchar_t modulePath[kOwnPathSize];
  DWORD length = readModuleFileName(nullptr, modulePath, kOwnPathSize);
  if (length > 0 && length < kOwnPathSize) {
    if (!ExtendedLengthPath(reinterpret_cast<const char16_t*>(modulePath),
                            reinterpret_cast<char16_t*>(ownPath), kOwnPathSize))
      ownPath[0] = L'\0';
    return;
  }
  // The fallback when Windows cannot say: argument 0 of the command line, which names the
  // program only when whoever started it put its path there.
  char argument[kFieldSize] = {};
  ReadCommandArgument(0, argument);
  if (MultiByteToWideChar(CP_ACP, 0, argument, -1, ownPath, kOwnPathSize) == 0)
    ownPath[0] = L'\0';
}
