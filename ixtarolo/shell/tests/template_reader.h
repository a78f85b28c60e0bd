// Reads a basic DLGTEMPLATE back from its bytes, for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns the bytes of a dialog template into plain structs whose fields tests can compare.
// ReadDialogTemplate moves one TemplateBytes cursor through the header and then the items, so the
// order of its reads is the layout itself. Input that ends early throws nothing: reads give 0 from
// then on and ReadTemplate::ok comes back false, so check it before the other fields.
struct ReadItem {
  size_t offset;
  uint32_t style;
  uint32_t extendedStyle;
  int16_t x, y, cx, cy;
  uint16_t id;
  uint16_t classAtom;        // 0 when named
  std::u16string className;
  uint16_t titleOrdinal;     // 0 when the title is text
  std::u16string title;
  uint16_t creationDataSize;
};

struct ReadTemplate {
  bool ok;
  uint32_t style;
  uint32_t extendedStyle;
  uint16_t itemCount;
  int16_t x, y, cx, cy;
  uint16_t menu;
  uint16_t windowClass;
  std::u16string title;
  uint16_t pointSize;
  std::u16string faceName;
  std::vector<ReadItem> items;
  size_t end;  // one past the last byte of the last item
};

// Keeps only a pointer, so the bytes must outlive it.
class TemplateBytes {
 public:
  TemplateBytes(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  uint16_t Word() {
    // A failed read leaves the position where it is and ok_ is never set back, so one check at the
    // end covers all reads.
    if (position_ + 2 > size_) {
      ok_ = false;
      return 0;
    }
    uint16_t value = static_cast<uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
    position_ += 2;
    return value;
  }
  uint32_t Dword() {
    // Two statements fix the order, low word first; within one expression the two calls could run
    // either way round.
    uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  std::u16string Text() {
    std::u16string text;
    for (uint16_t c = Word(); ok_ && c != 0; c = Word()) text += static_cast<char16_t>(c);
    return text;
  }
  // Rounds up, counted from the start of the template: with a boundary of 4, 45 becomes 48 and 48
  // stays.
  void Align(size_t boundary) { position_ = (position_ + boundary - 1) / boundary * boundary; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t position_ = 0;
  bool ok_ = true;
};

inline ReadTemplate ReadDialogTemplate(const uint8_t* bytes, size_t size) {
  TemplateBytes in(bytes, size);
  ReadTemplate t{};
  t.style = in.Dword();
  t.extendedStyle = in.Dword();
  t.itemCount = in.Word();
  t.x = static_cast<int16_t>(in.Word());
  t.y = static_cast<int16_t>(in.Word());
  t.cx = static_cast<int16_t>(in.Word());
  t.cy = static_cast<int16_t>(in.Word());
  t.menu = in.Word();
  t.windowClass = in.Word();
  t.title = in.Text();
  t.pointSize = in.Word();
  t.faceName = in.Text();
  for (uint16_t i = 0; i < t.itemCount && in.ok(); ++i) {
    in.Align(4);
    ReadItem item{};
    item.offset = in.position();
    item.style = in.Dword();
    item.extendedStyle = in.Dword();
    item.x = static_cast<int16_t>(in.Word());
    item.y = static_cast<int16_t>(in.Word());
    item.cx = static_cast<int16_t>(in.Word());
    item.cy = static_cast<int16_t>(in.Word());
    item.id = in.Word();
    uint16_t first = in.Word();
    if (first == 0xFFFF) {
      item.classAtom = in.Word();
    } else {
      // The word already read is the first character and is put back in front. A 0 was the
      // terminator of an empty name, so calling Text then would eat into the next field.
      item.className = first == 0 ? std::u16string() : char16_t(first) + in.Text();
    }
    first = in.Word();
    if (first == 0xFFFF) {
      item.titleOrdinal = in.Word();
    } else if (first != 0) {
      item.title = char16_t(first) + in.Text();
    }
    item.creationDataSize = in.Word();
    t.items.push_back(item);
  }
  t.end = in.position();
  t.ok = in.ok();
  return t;
}

// Windows-1252 text as the UTF-16 that MultiByteToWideChar makes of it; the test texts use
// only letters where the two agree (ASCII and Latin-1 accents).
inline std::u16string Latin1ToUtf16(const char* text) {
  std::u16string out;
  // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
  for (const char* at = text; *at != '\0'; ++at) out += static_cast<char16_t>(static_cast<unsigned char>(*at));
  return out;
}
