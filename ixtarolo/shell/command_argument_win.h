// The arguments of the program's own command line.
#pragma once

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/shell/command_argument.h"

// Argument n of GetCommandLineA into output, a kFieldSize-byte field; the codes of
// ExtractCommandArgument.
int ReadCommandArgument(int n, char* output);
