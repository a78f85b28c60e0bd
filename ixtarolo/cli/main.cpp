#include <cstdio>
#include <string>
#include <vector>

#include "ixtarolo/cli/cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunCli(args, stdin, stdout, stderr);
}
