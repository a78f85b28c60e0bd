// The program's own path as the file functions take it at any length.
#pragma once

#include <cstddef>

// The longest path Windows hands out (32767 characters) and its NUL.
constexpr size_t kOwnPathSize = 32768;

// Copies path into out (size characters), as an extended-length path ("\\?\C:\..." or
// "\\?\UNC\server\share\...") when it has MAX_PATH (260) characters or more: without the
// prefix, Windows' file functions refuse such a path in a program that does not declare
// itself long-path aware. Shorter paths and paths of other forms are copied as they are.
// False, with out empty, when the result does not fit.
bool ExtendedLengthPath(const char16_t* path, char16_t* out, size_t size);

// The file named (ASCII) in the folder of file, into out (size characters): "C:\a\b.exe" and
// "README.txt" give "C:\a\README.txt". A file without a folder gives the name alone. False,
// with out empty, when the result does not fit.
bool PathBesideFile(const char16_t* file, const char* name, char16_t* out, size_t size);
