#pragma once

// The batch's input: files named by UTF-8 paths, read as their bytes arrive.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ixtarolo/cli/csv.h"

struct OpenedFile {
  std::FILE* file;  // nullptr when it cannot be opened
  int error;        // then the errno value: EISDIR for a directory
};

OpenedFile OpenInputFile(const std::string& utf8Path);

// One read as the system makes it: the count, or -1 with errno set. Tests put their own in
// its place to make reads fail.
using ReadCall = long (*)(int descriptor, char* buffer, size_t size);
long SystemRead(int descriptor, char* buffer, size_t size);

// Reads up to size bytes, returning as soon as some are there (a pipe may hold fewer than
// asked for). An interrupted read is made again, and one that would block (a non-blocking
// pipe) waits for input and is made again; any other failure is returned.
ReadResult ReadAvailable(std::FILE* file, char* buffer, size_t size, ReadCall read = SystemRead);

// The size of a regular file's contents, or -1 for an input without one (a pipe, a terminal).
int64_t InputSize(std::FILE* file);

// True when the stream is a terminal (on Windows, a console).
bool IsTerminal(std::FILE* file);
