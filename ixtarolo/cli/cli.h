#pragma once

// ixtarolo-cli: the identifier engine for people who compute keys in bulk.
#include <cstdio>
#include <string>
#include <vector>

constexpr int kExitUsage = 64;

// args without the program name, in UTF-8; returns the exit code.
int RunCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);
