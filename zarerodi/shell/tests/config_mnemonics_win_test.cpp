// Every underlined letter of the real configuration dialog, in both languages, pressed with
// Alt as a user presses it, and what the dialog then does.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "common/testing/wine_testing_win.h"
#include "zarerodi/shell/saver_settings.h"
#include "zarerodi/shell/tests/language_texts.h"
#include "zarerodi/shell/tests/window_fixture_win.h"

namespace {

constexpr int kBlurBox = 1002, kAirBox = 1003, kFarBox = 1004, kDelayedBox = 1006,
              kViolentBox = 1007;
constexpr int kLifeEdit = 1009, kShellsEdit = 1013, kSparksEdit = 1016, kPowerEdit = 1019;
constexpr int kCloseButton = 1023;

enum class Mnemonic { Toggles, FocusTo, OpensAbout, Saves, Closes };

struct MnemonicCase {
  const char* name;
  bool spanish;
  char letter;
  Mnemonic does;
  int id;  // the box that flips (Toggles) or the field that gets the focus (FocusTo)
};
void PrintTo(const MnemonicCase& c, std::ostream* out) { *out << c.name; }

// As Windows' dialog manager treats a letter marked with "&": a check box's letter clicks it,
// a group box's or a label's puts the focus into the next field in tab order, a push button's
// presses it. The Spanish label with two marks (Max. Life) answers to its first; its second
// letter, X, is also the Spanish Max. Power label's.
constexpr MnemonicCase kMnemonics[] = {
    {"EnglishAltLTogglesLight", false, 'L', Mnemonic::Toggles, kBlurBox},
    {"EnglishAltGTogglesGravity", false, 'G', Mnemonic::Toggles, kAirBox},
    {"EnglishAltOTogglesFarView", false, 'O', Mnemonic::Toggles, kFarBox},
    {"EnglishAltIGoesToDelayed", false, 'I', Mnemonic::FocusTo, kDelayedBox},
    {"EnglishAltDTogglesDelayed", false, 'D', Mnemonic::Toggles, kDelayedBox},
    {"EnglishAltVTogglesViolent", false, 'V', Mnemonic::Toggles, kViolentBox},
    {"EnglishAltAOpensAbout", false, 'A', Mnemonic::OpensAbout, 0},
    {"EnglishAltSSaves", false, 'S', Mnemonic::Saves, 0},
    {"EnglishAltCCloses", false, 'C', Mnemonic::Closes, 0},
    {"SpanishAltLTogglesLight", true, 'L', Mnemonic::Toggles, kBlurBox},
    {"SpanishAltETogglesGravity", true, 'E', Mnemonic::Toggles, kAirBox},
    {"SpanishAltOTogglesFarView", true, 'O', Mnemonic::Toggles, kFarBox},
    {"SpanishAltIGoesToDelayed", true, 'I', Mnemonic::FocusTo, kDelayedBox},
    {"SpanishAltRTogglesDelayed", true, 'R', Mnemonic::Toggles, kDelayedBox},
    {"SpanishAltVTogglesViolent", true, 'V', Mnemonic::Toggles, kViolentBox},
    {"SpanishAltDGoesToLife", true, 'D', Mnemonic::FocusTo, kLifeEdit},
    {"SpanishAltBGoesToShells", true, 'B', Mnemonic::FocusTo, kShellsEdit},
    {"SpanishAltHGoesToSparks", true, 'H', Mnemonic::FocusTo, kSparksEdit},
    {"SpanishAltXGoesToPower", true, 'X', Mnemonic::FocusTo, kPowerEdit},
    {"SpanishAltAOpensAbout", true, 'A', Mnemonic::OpensAbout, 0},
    {"SpanishAltGSaves", true, 'G', Mnemonic::Saves, 0},
    {"SpanishAltCCloses", true, 'C', Mnemonic::Closes, 0},
};

bool Covered(bool spanish, char letter) {
  for (const MnemonicCase& c : kMnemonics) {
    if (c.spanish == spanish && c.letter == letter) return true;
  }
  return false;
}

TEST(ConfigMnemonicTable, CoversEveryUnderlinedLetter) {
  for (const ConfigText& text : ConfigTextTable) {
    for (bool spanish : {false, true}) {
      const char* shown = spanish ? text.spanish : text.english;
      for (const char* mark = std::strchr(shown, '&'); mark != nullptr;
           mark = std::strchr(mark + 1, '&')) {
        EXPECT_TRUE(Covered(spanish, static_cast<char>(mark[1] & ~0x20))) << shown;
      }
    }
  }
}

bool SettingStored(const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                      &size) == ERROR_SUCCESS;
}

class ConfigMnemonics : public WindowThreadTest, public testing::WithParamInterface<MnemonicCase> {
 protected:
  bool Checked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
  int FocusedId() { return GetDlgCtrlID(FocusOfThread(dialog_)); }
  // A try whose letter came without Alt may still open the About box, as a letter does in a
  // dialog, and on a loaded machine it may come after the close was asked for: the dialog ends
  // only once that box is closed. So until the dialog's thread ends, any box that shows is
  // closed and the close asked for again.
  void CloseDialog() {
    const DWORD start = GetTickCount();
    bool ended = false;
    while (!ended && GetTickCount() - start < 15000) {
      MessageBoxSeen box{};
      if (WaitForMessageBox(dialog_, 0, &box)) PressDialogButton(box.window, IDOK, 3000);
      if (IsWindow(dialog_)) PostMessageA(dialog_, WM_CLOSE, 0, 0);
      ended = WaitForWindowThread(500);
    }
    EXPECT_TRUE(ended) << "the dialog stayed open";
    dialog_ = nullptr;
  }
  HWND dialog_ = nullptr;
};

TEST_P(ConfigMnemonics, AltLetterDoesWhatItShows) {
  const MnemonicCase& c = GetParam();
  bool withAlt = false;
  bool checkedBefore = false;
  // Wine takes Alt back from the X server, which never saw it pressed, when a late report of
  // the window's focus comes in. A letter that came without Alt may still have acted as a
  // mnemonic (no control here takes letters but the number fields), so the dialog is opened
  // afresh for the next try.
  for (int attempt = 0; attempt < 10 && !withAlt; ++attempt) {
    if (dialog_ != nullptr) CloseDialog();
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    dialog_ = StartConfigDialog(c.spanish);
    ASSERT_NE(dialog_, nullptr);
    ASSERT_TRUE(BringToFront(dialog_));
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kCloseButton)),
                 TRUE);
    ASSERT_TRUE(WaitUntil([&] { return FocusedId() == kCloseButton; }));
    if (c.does == Mnemonic::Toggles) checkedBefore = Checked(c.id);
    const KeyArrival arrival = PressWithAltAndWatch(dialog_, static_cast<WORD>(c.letter));
    ASSERT_NE(arrival, KeyArrival::Never) << "the key never came";
    withAlt = arrival == KeyArrival::WithAlt;
  }
  ASSERT_TRUE(withAlt) << "Alt never reached the dialog with the letter";
  MessageBoxSeen box{};
  switch (c.does) {
    case Mnemonic::Toggles:
      EXPECT_TRUE(WaitUntil([&] { return Checked(c.id) != checkedBefore; }, 2000));
      break;
    case Mnemonic::FocusTo:
      EXPECT_TRUE(WaitUntil([&] { return FocusedId() == c.id; }, 2000))
          << "focus in " << FocusedId();
      break;
    case Mnemonic::OpensAbout:
      ASSERT_TRUE(WaitForMessageBox(dialog_, 5000, &box));
      EXPECT_NE(box.text.find("Solavintra Vuzivivi"), std::string::npos);
      EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
      break;
    case Mnemonic::Saves:
      ASSERT_TRUE(WaitForWindowThread(5000)) << "the dialog stayed open";
      EXPECT_TRUE(SettingStored("Shells"));
      dialog_ = nullptr;
      return;
    case Mnemonic::Closes:
      ASSERT_TRUE(WaitForWindowThread(5000)) << "the dialog stayed open";
      EXPECT_FALSE(SettingStored("Shells"));
      dialog_ = nullptr;
      return;
  }
  EXPECT_TRUE(IsWindowVisible(dialog_)) << "the dialog closed";
  CloseDialog();
  EXPECT_FALSE(SettingStored("Shells"));
}

INSTANTIATE_TEST_SUITE_P(Letters, ConfigMnemonics, testing::ValuesIn(kMnemonics),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
