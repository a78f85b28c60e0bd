#pragma once

// The batch's input: files named by UTF-8 paths, read as their bytes arrive.
#include <cstddef>
#include <cstdio>
#include <string>

// Opens a file for reading bytes; nullptr when it cannot.
std::FILE* OpenInputFile(const std::string& utf8Path);

// Reads up to size bytes, returning as soon as some are there (a pipe may hold fewer than
// asked for); 0 at the end of the input or on an error.
size_t ReadAvailable(std::FILE* file, char* buffer, size_t size);
