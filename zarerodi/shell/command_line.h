// Reading the screen saver's command line: arguments, decimal handles, the start option.
#pragma once

#include <cstdint>

// One argument fits a 260-byte buffer: 259 characters and the terminating NUL.
constexpr int kArgumentCapacity = 260;

enum class ArgumentResult : int32_t {
  ArgPresent = 1,    // the argument exists and is not empty
  ArgMissing = 2,    // no such argument, or an empty one
  ArgMalformed = 3,  // the line ends inside a quoted stretch
};

enum class StartMode : int32_t {
  Preview = 1,
  Configure = 2,
  Saver = 4,
  Play = 5,
  Usage = 7,
};

// What the first argument asks for, before any handle has been looked at.
enum class StartOption : int32_t {
  Ask,        // no option: the start question decides
  Usage,      // unknown or malformed option
  Preview,    // /p: a host window handle follows, after a colon or as the next argument
  Saver,      // /s
  Configure,  // /c: an owner window handle may follow, after a colon or as the next argument
  Play,       // /r or /d
};

// Copies argument number `index` (0 is the program path) of `line` into `buffer`, which must
// hold kArgumentCapacity bytes; longer arguments are cut. Returns -1 when the line ends inside
// a quoted stretch, otherwise a non-negative value.
int32_t SplitCommandLine(const char* line, char* buffer, int32_t index);

// Classifies what SplitCommandLine left in the buffer.
ArgumentResult ClassifyArgument(int32_t splitResult, const char* buffer);

// Decimal value of a text, wrapping in 32 bits; the bytes are not checked to be digits.
uint32_t ParseDecimal(const char* text);

// The host window number of /p: one to ten decimal digits, at most 4294967295. Anything else
// is refused (false) instead of wrapping onto some other window.
bool ReadWindowNumber(const char* text, uint32_t* value);

// The start option named by the first argument and its classification.
StartOption ChooseStartOption(ArgumentResult result, const char* argument);

// The handle written into the option itself, as in /p:HANDLE and /c:HANDLE (the form Windows'
// display settings use): the text behind the colon. Null when the option carries none, so the
// handle is the next argument.
const char* HandleInOption(const char* option);
