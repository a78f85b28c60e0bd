/*
 * Applies ExtractCommandArgument to the process's own ANSI command line.
 */
#include "ixtarolo/shell/calculator_state_win.h"
#include "ixtarolo/shell/command_argument.h"

int ReadCommandArgument(int n, char* output) {
  return ExtractCommandArgument(GetCommandLineA(), n, output);
}
