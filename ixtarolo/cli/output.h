#pragma once

// Output that cannot be written (a full disk, a closed pipe) must not pass for success.
#include <cstdio>
#include <string>

// "the output could not be written", with the reason when one is known (errno, or 0).
std::string OutputFailureText(int error);

// Flushes out; when it or an earlier write failed, says so on err after `who` and returns
// false. writeError is the errno of the failed write the caller saw, or 0.
bool FlushOutput(std::FILE* out, std::FILE* err, const char* who, int writeError = 0);

// Closes out at the end of the program: returns status, or kExitOutputNotWritten when the
// close lost output no one has reported yet.
int CloseOutput(std::FILE* out, std::FILE* err, int status);
