#pragma once

// Output that cannot be written (a full disk, a closed pipe) must not pass for success.
#include <cstddef>
#include <cstdio>
#include <string>

// "the output could not be written", with the reason when one is known (errno, or 0).
std::string OutputFailureText(int error);

// Writes the bytes; returns 0, or the reason (an errno value) when they did not all go out.
int WriteOutput(std::FILE* out, const char* bytes, size_t size);

// Flushes out; returns 0, or the reason the buffered bytes could not be written.
int FlushReason(std::FILE* out);

// The errno value that explains the write or flush that just failed, as the system gave it.
// The Windows C runtime words some pipe errors as "Invalid argument"; the system's own code
// is read there instead.
int WriteFailureReason(int error);

// Flushes out; when it or an earlier write failed, says so on err after `who` and returns
// false. writeError is the errno of the failed write the caller saw, or 0.
bool FlushOutput(std::FILE* out, std::FILE* err, const char* who, int writeError = 0);

// Closes out at the end of the program: returns status, or kExitOutputNotWritten when the
// close lost output no one has reported yet.
int CloseOutput(std::FILE* out, std::FILE* err, int status);
