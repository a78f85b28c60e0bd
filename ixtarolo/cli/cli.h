#pragma once

// ixtarolo-cli: the identifier engine for people who compute keys in bulk.
#include <cstdio>
#include <string>
#include <vector>

// args without the program name, in UTF-8; returns the exit code (exit_codes.h).
int RunCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
