/*
 * Runs the command without the program name; closing stdout afterwards settles the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "ixtarolo/cli/cli.h"
#include "ixtarolo/cli/output.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return CloseOutput(stdout, stderr, RunCli(args, stdin, stdout, stderr));
}
