// Tells which texts of a live dialog do not fit their controls, measured with the font the
// dialog really uses, so that a clipped or wrapped label shows up in a test, not on a desk.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TextMisfit {
  int id;
  std::string className;
  std::string text;
  SIZE needed;    // the text's extent, pixels
  SIZE available; // the room the control gives it, pixels
};

// Every static text, check box, radio button, group box and push button among the dialog's
// children whose text does not fit: too wide for one line where the control draws one line,
// too tall once wrapped where it wraps. Controls without text are skipped.
std::vector<TextMisfit> FindTextMisfits(HWND dialog);

// One line per misfit, for a test's failure message.
std::string DescribeMisfits(const std::vector<TextMisfit>& misfits);
