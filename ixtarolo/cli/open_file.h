#pragma once

// Opens a file named by a UTF-8 path for reading bytes; nullptr when it cannot.
#include <cstdio>
#include <string>

std::FILE* OpenInputFile(const std::string& utf8Path);
