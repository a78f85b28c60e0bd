// What the two dialogs must hold, control by control, as the calculator's dialog layouts
// describe them. Used by the byte-layout test and by the Wine test of the real dialogs.
#pragma once

#include <cstdint>

#include "common/dialog/dialog_template.h"

// One control as it must stand in the template. Rows are matched to template items by position, so
// their order is part of what is expected, not just their values.
struct ExpectedControl {
  // Not a unique key: 101 is both the first surname label and the icon that closes the main
  // dialog's table, so a lookup by id alone would confuse the two.
  uint16_t id;
  uint16_t classAtom;
  // The layout test compares a title only when this is set; a null row leaves the title unchecked
  // there.
  const char* text;  // Windows-1252; null for none
  // Resource number that takes the place of a text title, as 500 does for the icon; 0 in the rows
  // without one.
  uint16_t iconOrdinal;
  // In dialog units, which Windows scales by the dialog's font, not in pixels.
  int16_t x, y, cx, cy;
  // The whole style word, compared for equality, so one changed bit in a layout needs the same
  // change here.
  uint32_t style;
};

// Rows follow the order of the template, which Windows also uses as the tab order, and not the
// ids: 116 and 117 come before 114 and 115, so the sex list directly follows the state list. A
// control added to the layout needs its row at the same place, and the item count in the layout
// test changes with it.
inline constexpr ExpectedControl kExpectedMainControls[] = {
    {100, kButtonClass, "Persona F\xED" "sica", 0, 8, 4, 286, 116, 0x50010007},
    {101, kStaticClass, "Apellido Pat&erno:", 0, 16, 19, 58, 12, 0x50000000},
    {102, kEditClass, nullptr, 0, 76, 18, 208, 12, 0x50818088},
    {103, kStaticClass, "Apellido Materno:", 0, 16, 35, 58, 12, 0x50000000},
    {104, kEditClass, nullptr, 0, 76, 34, 208, 12, 0x50818088},
    {105, kStaticClass, "Nombre(s):", 0, 16, 51, 58, 12, 0x50000000},
    {106, kEditClass, nullptr, 0, 76, 50, 208, 12, 0x50818088},
    {107, kStaticClass, "Nacimiento:", 0, 16, 67, 58, 12, 0x50000000},
    {108, kEditClass, nullptr, 0, 76, 66, 20, 12, 0x5081A082},
    {109, kEditClass, nullptr, 0, 102, 66, 20, 12, 0x5081A082},
    {110, kEditClass, nullptr, 0, 128, 66, 28, 12, 0x5081A082},
    {111, kStaticClass, "<-- DD  MM  AAAA", 0, 156, 67, 100, 12, 0x50000000},
    {112, kStaticClass, "Entidad:", 0, 16, 83, 54, 12, 0x50000000},
    {113, kComboBoxClass, nullptr, 0, 76, 82, 80, 90, 0x50210643},
    {116, kStaticClass, "Sexo:", 0, 16, 99, 54, 12, 0x50000000},
    {117, kComboBoxClass, nullptr, 0, 76, 98, 80, 90, 0x50210643},
    {114, kStaticClass, "RFC:", 0, 166, 83, 54, 12, 0x50000000},
    {115, kEditClass, nullptr, 0, 192, 82, 92, 12, 0x50808881},
    {118, kStaticClass, "C&URP:", 0, 166, 99, 54, 12, 0x50000000},
    {119, kEditClass, nullptr, 0, 192, 98, 92, 12, 0x50808881},
    {120, kButtonClass, "Persona Moral", 0, 8, 126, 286, 52, 0x50010007},
    {121, kStaticClass, "Raz\xF3" "n Social:", 0, 16, 142, 58, 12, 0x50000000},
    {122, kEditClass, nullptr, 0, 76, 140, 208, 12, 0x50818080},
    {123, kStaticClass, "Constituci\xF3" "n:", 0, 16, 157, 54, 12, 0x50000000},
    {124, kEditClass, nullptr, 0, 76, 156, 20, 12, 0x5081A082},
    {125, kEditClass, nullptr, 0, 102, 156, 20, 12, 0x5081A082},
    {126, kEditClass, nullptr, 0, 128, 156, 28, 12, 0x5081A082},
    {127, kStaticClass, "RFC:", 0, 166, 157, 54, 12, 0x50000000},
    {128, kEditClass, nullptr, 0, 192, 156, 92, 12, 0x50808881},
    {129, kButtonClass, "Acerca...", 0, 8, 188, 60, 16, 0x50018000},
    {130, kButtonClass, "C&alcular", 0, 168, 188, 60, 16, 0x50018001},
    {131, kButtonClass, "&Salir", 0, 234, 188, 60, 16, 0x50018000},
    {101, kStaticClass, nullptr, 500, 260, 62, 0, 0, 0x50000003},
};

// The link text is made from the maker's address at run time.
inline constexpr ExpectedControl kExpectedAboutControls[] = {
    {142, kStaticClass, nullptr, 0, 96, 154, 74, 12, 0x50000100},
    {150, kButtonClass, "Cerrar", 0, 100, 188, 60, 16, 0x50018001},
};
