#pragma once

// The exit codes of ixtarolo-cli, by what they mean to each command; --help and the README
// list the same.

// Every command: all it was asked is done (every key computed; validate: every key valid).
constexpr int kExitSuccess = 0;

// validate: at least one key is invalid.
constexpr int kExitInvalidKey = 1;

// batch: a row or the header had errors, or the input could not be read to its end.
constexpr int kExitRowsFailed = 2;

// Every command: the output could not be written (a full disk, a closed pipe).
constexpr int kExitOutputNotWritten = 2;

// Every command: the command line itself is wrong (an unknown command or option, a missing
// value, a file that cannot be opened).
constexpr int kExitUsage = 64;

// person, company, explain: the values given make no key (a day not in the calendar, no
// name, a sex or state not in the lists); the request is refused and nothing is written.
constexpr int kExitRequestRefused = 65;

// batch: Ctrl-C stopped it; the rows read by then are written. 128 + SIGINT, as shells give
// a program that Ctrl-C ended.
constexpr int kExitInterrupted = 130;
