// Builds Win32 dialog templates (the basic DLGTEMPLATE form) in a caller-supplied block.
// Pure byte layout: no Windows headers, so the layout is tested natively as well.
#pragma once

#include <cstddef>
#include <cstdint>

// Predefined window classes, written into an item as 0xFFFF and the atom.
constexpr uint16_t kButtonClass = 0x0080;
constexpr uint16_t kEditClass = 0x0081;
constexpr uint16_t kStaticClass = 0x0082;
constexpr uint16_t kComboBoxClass = 0x0085;

// Turns NUL-terminated ANSI text into UTF-16 with its terminator, as MultiByteToWideChar
// does with a source length of -1: with capacity 0 it returns the number of 16-bit words
// needed; otherwise it writes them and returns how many it wrote. 0 means failure.
using TextWidener = int (*)(const char* text, uint16_t* out, int capacity);

struct DialogHeader {
  uint32_t style;  // must include DS_SETFONT: a point size and face name always follow
  uint16_t itemCount;
  int16_t x, y, cx, cy;
  const char* title;
  uint16_t pointSize;
  const char* faceName;
};

// One control. The class is classAtom when it is non-zero, else the class name.
// The title is the icon ordinal when iconOrdinal is non-zero, else text (none: empty title).
struct DialogItem {
  uint16_t id;
  uint16_t classAtom;
  const char* className;
  const char* text;
  uint16_t iconOrdinal;
  int16_t x, y, cx, cy;
  uint32_t style;
};

struct DialogTemplate {
  uint8_t* block;    // zero-filled by its owner: what is not written stays 0
  size_t blockSize;
  size_t position;   // next byte to write
  TextWidener widen;
  uint16_t itemCount;
  uint16_t itemsAdded;
  bool overflow;     // sticky: set by the first write that did not fit or failed
};

// Writes the header, the empty menu and class, the title and the font.
void BeginDialogTemplate(DialogTemplate& dialog, uint8_t* block, size_t blockSize,
                         TextWidener widen, const DialogHeader& header);
// Appends one item at the next 4-byte boundary.
void AddDialogItem(DialogTemplate& dialog, const DialogItem& item);
// True when everything fitted and exactly the declared number of items was added.
bool DialogTemplateComplete(const DialogTemplate& dialog);
