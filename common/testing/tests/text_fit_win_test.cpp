// The text-fit survey against a real dialog: labels that clearly fit, and the kinds of
// clipping users see (a label wrapped out of its height, a word wider than its control, a
// check box or button whose text runs past its edge).
#include "common/testing/text_fit_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/dialog/dialog_template_win.h"

namespace {

constexpr uint32_t kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr uint32_t kOneLineLabel = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP;
constexpr uint32_t kCheck = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
constexpr uint32_t kPush = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
constexpr uint32_t kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;

struct FitCase {
  DialogItem item;
  bool fits;
};

// Sizes in dialog units of MS Sans Serif 8: about 4 units a character across, 8 a line down.
const FitCase kFitCases[] = {
    {{100, kStaticClass, nullptr, "Max. Life:", 0, 4, 4, 60, 12, kLabel}, true},
    // Wraps after "Max." and the second line falls outside a one-line label.
    {{101, kStaticClass, nullptr, "Max. Power and more:", 0, 4, 20, 40, 12, kLabel}, false},
    // The same text with room for both lines fits.
    {{102, kStaticClass, nullptr, "Max. Power and more:", 0, 4, 36, 40, 30, kLabel}, true},
    // One word cannot be broken.
    {{103, kStaticClass, nullptr, "Atmosphere", 0, 4, 70, 16, 30, kLabel}, false},
    {{104, kStaticClass, nullptr, "Longer than its label", 0, 4, 104, 30, 12, kOneLineLabel}, false},
    // "&&" shows one ampersand, "&" none: both measured as drawn.
    {{105, kStaticClass, nullptr, "&Vida && M\xE1x.", 0, 4, 120, 80, 12, kLabel}, true},
    {{106, kButtonClass, nullptr, "&Gravity.", 0, 100, 4, 60, 12, kCheck}, true},
    // The text alone would fit 30 units; the check square takes part of them.
    {{107, kButtonClass, nullptr, "Gravity.", 0, 100, 20, 30, 12, kCheck}, false},
    {{108, kButtonClass, nullptr, "&Close", 0, 100, 36, 50, 16, kPush}, true},
    {{109, kButtonClass, nullptr, "&Save the settings now", 0, 100, 56, 40, 16, kPush}, false},
    {{110, kButtonClass, nullptr, "Fire", 0, 100, 76, 60, 30, kGroup}, true},
    {{111, kButtonClass, nullptr, "Gravity and atmosphere", 0, 100, 110, 30, 20, kGroup}, false},
    // No text, nothing to fit.
    {{112, kStaticClass, nullptr, "", 0, 100, 134, 2, 2, kLabel}, true},
};
constexpr uint16_t kCaseCount = sizeof kFitCases / sizeof kFitCases[0];

INT_PTR CALLBACK SurveyProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  *reinterpret_cast<std::vector<TextMisfit>*>(lParam) = FindTextMisfits(window);
  EndDialog(window, 1);
  return TRUE;
}

TEST(TextFit, FindsExactlyTheClippedTexts) {
  const DialogHeader header{DS_SETFONT | WS_POPUP | WS_CAPTION, kCaseCount, 0, 0, 200, 160,
                            "Text fit", 8, "MS Sans Serif"};
  DialogTemplate dialog;
  NewDialogTemplate(dialog, 4096, header);
  for (const FitCase& c : kFitCases) AddDialogItem(dialog, c.item);
  std::vector<TextMisfit> misfits;
  ASSERT_EQ(RunModalTemplate(GetModuleHandleA(nullptr), dialog, nullptr, SurveyProc,
                             reinterpret_cast<LPARAM>(&misfits)),
            1);
  for (const FitCase& c : kFitCases) {
    const bool found = std::any_of(misfits.begin(), misfits.end(),
                                   [&](const TextMisfit& m) { return m.id == c.item.id; });
    EXPECT_EQ(found, !c.fits) << "control " << c.item.id << " \"" << c.item.text << "\"\n"
                              << DescribeMisfits(misfits);
  }
  for (const TextMisfit& m : misfits) {
    EXPECT_TRUE(m.needed.cx > m.available.cx || m.needed.cy > m.available.cy) << m.id;
  }
}

}  // namespace
