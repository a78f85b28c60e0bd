/*
 * Applies the splitter to the process's own ANSI command line.
 */
#include "ixtarolo/shell/command_argument_win.h"

#include <windows.h>

#include "ixtarolo/shell/command_argument.h"

int ReadCommandArgument(int n, char* output) {
  return ExtractCommandArgument(GetCommandLineA(), n, output);
}
