// Splits a Windows command line into arguments the calculator's way: quotes group spaces,
// and the quotes themselves are dropped.
#pragma once

// Result codes of ExtractCommandArgument and ReadCommandArgument.
constexpr int kArgumentPresent = 1;
constexpr int kArgumentMissing = 2;
constexpr int kArgumentMalformed = 3;  // odd number of quotes: output left untouched
constexpr int kArgumentEmpty = 4;      // present but empty, such as "" or a trailing blank

// Copies argument n of commandLine into output, a 260-byte field, cut to 259 characters.
// Reads the line in place, so a line of any length is safe.
int ExtractCommandArgument(const char* commandLine, int n, char* output);
