#pragma once

// The exit codes of zarerodi-render; the README lists the same.

// Every frame asked for is written, and every line printed.
constexpr int kExitSuccess = 0;

// The run stopped: a folder or frame could not be written (the system's reason is printed),
// the frame-time lines were lost, or there is no memory for the frame.
constexpr int kExitFailed = 1;

// The command line itself is wrong: an unknown option, a missing or out-of-range value.
constexpr int kExitUsage = 64;  // EX_USAGE
