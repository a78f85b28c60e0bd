#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "ixtarolo/cli/cli.h"
#include "ixtarolo/cli/encoding.h"
#include "ixtarolo/cli/output.h"

// The wide command line carries every character; the narrow one only those of the ANSI page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(Utf16ToUtf8(reinterpret_cast<const uint16_t*>(argv[i]), std::wcslen(argv[i])));
  }
  // CSV is read and written byte for byte (its rows end in CRLF already).
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  // Typed names are echoed in UTF-8; the console's page is put back for the next program.
  const UINT consolePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  const int status = CloseOutput(stdout, stderr, RunCli(args, stdin, stdout, stderr));
  if (consolePage != 0) {
    SetConsoleOutputCP(consolePage);
  }
  return status;
}
