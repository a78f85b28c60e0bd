#include "common/dialog/dialog_template.h"

namespace {

constexpr uint16_t kOrdinalMarker = 0xFFFF;

// Reserves size bytes at the write position; null once anything has failed to fit.
uint8_t* Reserve(DialogTemplate& dialog, size_t size) {
  if (dialog.overflow || dialog.block == nullptr || size > dialog.blockSize ||
      dialog.position > dialog.blockSize - size) {
    dialog.overflow = true;
    return nullptr;
  }
  uint8_t* at = dialog.block + dialog.position;
  dialog.position += size;
  return at;
}

// Little-endian, byte by byte: the block need not be aligned for wider stores.
void WriteWord(DialogTemplate& dialog, uint16_t value) {
  if (uint8_t* at = Reserve(dialog, 2)) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
  }
}

void WriteDword(DialogTemplate& dialog, uint32_t value) {
  WriteWord(dialog, static_cast<uint16_t>(value));
  WriteWord(dialog, static_cast<uint16_t>(value >> 16));
}

void AlignTo(DialogTemplate& dialog, size_t boundary) {
  size_t padding = (boundary - dialog.position % boundary) % boundary;
  Reserve(dialog, padding);  // the block is zero-filled, so padding stays 0
}

void WriteText(DialogTemplate& dialog, const char* text) {
  if (text == nullptr) {
    WriteWord(dialog, 0);
    return;
  }
  int words = dialog.widen(text, nullptr, 0);
  if (words <= 0) {
    dialog.overflow = true;
    return;
  }
  uint8_t* at = Reserve(dialog, static_cast<size_t>(words) * 2);
  if (at == nullptr) return;
  // Texts start on a 2-byte boundary of a block the allocator aligns, so at is word-aligned.
  if (dialog.widen(text, reinterpret_cast<uint16_t*>(at), words) != words) dialog.overflow = true;
}

}  // namespace

void BeginDialogTemplate(DialogTemplate& dialog, uint8_t* block, size_t blockSize,
                         TextWidener widen, const DialogHeader& header) {
  dialog = DialogTemplate{block, blockSize, 0, widen, header.itemCount, 0, false};
  WriteDword(dialog, header.style);
  WriteDword(dialog, 0);  // extended style
  WriteWord(dialog, header.itemCount);
  WriteWord(dialog, static_cast<uint16_t>(header.x));
  WriteWord(dialog, static_cast<uint16_t>(header.y));
  WriteWord(dialog, static_cast<uint16_t>(header.cx));
  WriteWord(dialog, static_cast<uint16_t>(header.cy));
  WriteWord(dialog, 0);  // no menu
  WriteWord(dialog, 0);  // the system dialog class
  WriteText(dialog, header.title);
  WriteWord(dialog, header.pointSize);
  WriteText(dialog, header.faceName);
}

void AddDialogItem(DialogTemplate& dialog, const DialogItem& item) {
  if (++dialog.itemsAdded > dialog.itemCount) dialog.overflow = true;
  AlignTo(dialog, 4);
  WriteDword(dialog, item.style);
  WriteDword(dialog, 0);  // extended style
  WriteWord(dialog, static_cast<uint16_t>(item.x));
  WriteWord(dialog, static_cast<uint16_t>(item.y));
  WriteWord(dialog, static_cast<uint16_t>(item.cx));
  WriteWord(dialog, static_cast<uint16_t>(item.cy));
  WriteWord(dialog, item.id);
  if (item.classAtom != 0) {
    WriteWord(dialog, kOrdinalMarker);
    WriteWord(dialog, item.classAtom);
  } else {
    WriteText(dialog, item.className);
  }
  if (item.iconOrdinal != 0) {
    WriteWord(dialog, kOrdinalMarker);
    WriteWord(dialog, item.iconOrdinal);
  } else {
    WriteText(dialog, item.text);
  }
  AlignTo(dialog, 2);
  Reserve(dialog, 2);  // creation-data size, left 0
}

bool DialogTemplateComplete(const DialogTemplate& dialog) {
  return !dialog.overflow && dialog.itemsAdded == dialog.itemCount;
}
