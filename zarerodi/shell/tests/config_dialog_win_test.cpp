// The configuration dialog of the real zarerodi.scr /c, over the real registry of a throw-away
// Wine prefix.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "zarerodi/shell/config_dialog.h"
#include "zarerodi/shell/saver_settings.h"
#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

// Starts the saver's configuration mode as a separate process and drives its dialog from outside
// with window messages, as a user would with the mouse and keyboard. Each test clears the settings
// key, writes stored values if it needs some, and only then calls Open, which fills the process
// and window that the other helpers work on. Clicks are posted and return at once, so their
// effects are waited for, while reads and text changes are sent and finish before the call
// returns. The registry is checked after the process has ended, when its writes are complete.
class ConfigDialog : public testing::Test {
 protected:
  void SetUp() override { DeleteSettingsKey(); }
  void TearDown() override {
    // The process stays null when a test never started a saver, and then there is nothing to end.
    if (saver_.process != nullptr) EndOfProcess(saver_, 100);
  }
  void Open() {
    ASSERT_TRUE(StartSaver(" /c", &saver_));
    dialog_ = WaitForSaverWindow(saver_, "Configure Solavintra Vuzivivi", 10000);
    ASSERT_NE(dialog_, nullptr);
  }
  // Messages to the other process never wait for ever: a hung dialog fails the test instead.
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // Stays 0 if the dialog does not answer within the 3 seconds, so a check box then reads as
    // unchecked.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(dialog_, id), message, wParam, lParam, SMTO_ABORTIFHUNG, 3000,
                        &result);
    return static_cast<LRESULT>(result);
  }
  bool Checked(int id) { return Send(id, BM_GETCHECK) == BST_CHECKED; }
  // Posted, so that a message box the click opens does not hold this thread; what the click
  // does is then waited for.
  void Click(int id) { PostMessageA(GetDlgItem(dialog_, id), BM_CLICK, 0, 0); }
  // The text is sent, not posted, so it is in the box before a Click made afterwards is handled.
  void SetText(int id, const char* text) { SetDlgItemTextA(dialog_, id, text); }
  std::string Text(int id) { return ControlText(dialog_, id); }
  // For what must not close the dialog: a while with no end is all there is to see.
  bool DialogOpen(DWORD milliseconds) {
    PumpMessagesFor(milliseconds);
    // A zero wait that times out means the process has not ended; the window must exist as well,
    // since a process can outlive its dialog.
    return IsWindow(dialog_) && WaitForSingleObject(saver_.process, 0) == WAIT_TIMEOUT;
  }
  RunningProcess saver_{};
  HWND dialog_ = nullptr;
};

TEST_F(ConfigDialog, FirstRunShowsDefaultsAndCreatesEmptyKey) {
  Open();
  EXPECT_TRUE(Checked(kBlurBoxId));
  EXPECT_TRUE(Checked(kAirBoxId));
  EXPECT_FALSE(Checked(kFarBoxId));
  EXPECT_TRUE(Checked(kDelayedBoxId));
  EXPECT_FALSE(Checked(kViolentBoxId));
  EXPECT_EQ(Text(kLifeId), "500");
  EXPECT_EQ(Text(kShellsId), "5");
  EXPECT_EQ(Text(kSparksId), "400");
  EXPECT_EQ(Text(kPowerId), "5");
  EXPECT_TRUE(SettingsKeyIsEmpty());
  // The up-down ranges: UDM_GETRANGE gives the maximum in the low word.
  struct Range { int id; int minimum, maximum; };
  const Range ranges[] = {{1010, 50, 1000}, {1014, 1, 10}, {1017, 1, 10000}, {1020, 1, 10}};
  for (const Range& r : ranges) {
    // One number carries both ends: for 1010 it is 50 * 65536 + 1000 = 3277800, whose low word is
    // 1000 and high word 50.
    const LRESULT range = Send(r.id, UDM_GETRANGE);
    EXPECT_EQ(LOWORD(range), r.maximum) << r.id;
    EXPECT_EQ(HIWORD(range), r.minimum) << r.id;
  }
  Click(kCloseButtonId);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  EXPECT_TRUE(SettingsKeyIsEmpty());
}

// The four numbers go into the registry, the rest is what the dialog must show. Delayed and
// Violent have no stored value here: they follow from Life, 500 ticking Delayed, 100 ticking
// Violent and anything else neither. 4000000000 is above the signed 32-bit maximum; read as signed
// it would be -294967296 and end up at the lower limit, 50, instead of 1000.
struct StoredCase {
  const char* name;
  DWORD life, shells, sparks, farValue;
  const char* lifeText;
  const char* shellsText;
  const char* sparksText;
  bool delayed, violent, farChecked;
};

// Stored values as the dialog shows them; out-of-range numbers are pulled into the ranges,
// and Far View is ticked exactly when the saver would use it (only for 1).
constexpr StoredCase kStoredCases[] = {
    {"Life250ChecksNeither", 250, 5, 400, 0, "250", "5", "400", false, false, false},
    {"Life100ChecksViolent", 100, 5, 400, 0, "100", "5", "400", false, true, false},
    {"FarTwoShowsUnchecked", 500, 5, 400, 2, "500", "5", "400", true, false, false},
    {"ZerosClamped", 0, 0, 0, 0, "50", "1", "1", false, false, false},
    {"HugeClamped", 4000000000u, 4000000000u, 4000000000u, 1, "1000", "10", "10000", false, false, true},
};

class StoredSettingsTest : public ConfigDialog, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSettingsTest, DialogShowsThem) {
  const StoredCase& c = GetParam();
  WriteSettingValue("Life", REG_DWORD, &c.life, 4);
  WriteSettingValue("Shells", REG_DWORD, &c.shells, 4);
  WriteSettingValue("Sparks", REG_DWORD, &c.sparks, 4);
  WriteSettingValue("Far", REG_DWORD, &c.farValue, 4);
  Open();
  EXPECT_EQ(Text(kLifeId), c.lifeText);
  EXPECT_EQ(Text(kShellsId), c.shellsText);
  EXPECT_EQ(Text(kSparksId), c.sparksText);
  EXPECT_EQ(Checked(kDelayedBoxId), c.delayed);
  EXPECT_EQ(Checked(kViolentBoxId), c.violent);
  EXPECT_EQ(Checked(kFarBoxId), c.farChecked);
  // Closes through the window itself instead of the Close button; the result must be the same 0.
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Stored, StoredSettingsTest, testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The box shows Far 2 as off, and Save writes what the box shows.
TEST_F(ConfigDialog, FarTwoSavedAsOff) {
  const DWORD farTwo = 2;
  WriteSettingValue("Far", REG_DWORD, &farTwo, 4);
  Open();
  EXPECT_FALSE(Checked(kFarBoxId));
  Click(kSaveButtonId);
  ASSERT_EQ(EndOfProcess(saver_, 5000), 0);
  // Starts as the old value, so a read that leaves it untouched cannot pass for the expected 0.
  DWORD stored = 2;
  EXPECT_TRUE(ReadSettingValue("Far", &stored));
  EXPECT_EQ(stored, 0u);
}

TEST_F(ConfigDialog, MalformedValuesGiveDefaults) {
  // The 19 bytes are 18 characters and the terminating null.
  WriteSettingValue("Life", REG_SZ, "a much longer text", 19);
  WriteSettingValue("Shells", REG_BINARY, "\x07", 1);           // shorter than 4 bytes
  // Taking just the first four bytes would give 0x04030201, or 67305985, which would be clamped to
  // 10000; seeing 400 shows that the whole value was rejected.
  WriteSettingValue("Sparks", REG_BINARY, "\x01\x02\x03\x04\x05\x06", 6);
  WriteSettingValue("Power", REG_SZ, "", 1);
  Open();
  EXPECT_EQ(Text(kLifeId), "500");
  EXPECT_EQ(Text(kShellsId), "5");
  EXPECT_EQ(Text(kSparksId), "400");
  EXPECT_EQ(Text(kPowerId), "5");
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

TEST_F(ConfigDialog, DelayedAndViolentExclusive) {
  Open();
  Click(kViolentBoxId);
  // Box and number are waited for together, because the click changes both; the separate checks
  // below then tell which of them failed.
  EXPECT_TRUE(WaitUntil([&] { return Checked(kViolentBoxId) && Text(kLifeId) == "100"; }));
  EXPECT_TRUE(Checked(kViolentBoxId));
  EXPECT_FALSE(Checked(kDelayedBoxId));
  EXPECT_EQ(Text(kLifeId), "100");
  Click(kDelayedBoxId);
  EXPECT_TRUE(WaitUntil([&] { return Checked(kDelayedBoxId) && Text(kLifeId) == "500"; }));
  EXPECT_TRUE(Checked(kDelayedBoxId));
  EXPECT_FALSE(Checked(kViolentBoxId));
  EXPECT_EQ(Text(kLifeId), "500");
  // A second click unchecks Delayed but still sets 500: both may end up unchecked.
  Click(kDelayedBoxId);
  EXPECT_TRUE(WaitUntil([&] { return !Checked(kDelayedBoxId); }));
  EXPECT_FALSE(Checked(kDelayedBoxId));
  EXPECT_FALSE(Checked(kViolentBoxId));
  EXPECT_EQ(Text(kLifeId), "500");
  Click(kCloseButtonId);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  // Clicks alone change only the dialog: without Save nothing reaches the registry.
  EXPECT_TRUE(SettingsKeyIsEmpty());
}

// The texts are typed into the boxes. With a focusId the stored numbers are not looked at, which
// is why refused cases leave them 0.
struct SaveCase {
  const char* name;
  const char* life;
  const char* shells;
  const char* sparks;
  const char* power;
  int focusId;  // 0: accepted and stored
  DWORD storedLife, storedShells, storedSparks, storedPower;
};

// Empty boxes stand for 500/5/400/5; the first box out of range gets the focus, nothing stored.
constexpr SaveCase kSaveCases[] = {
    {"EmptyShellsStoresFive", "500", "", "400", "5", 0, 500, 5, 400, 5},
    {"EdgesAccepted", "1000", "10", "10000", "10", 0, 1000, 10, 10000, 10},
    {"LowEdgesAccepted", "50", "1", "1", "1", 0, 50, 1, 1, 1},
    {"Life20Refused", "20", "5", "400", "5", kLifeId, 0, 0, 0, 0},
    {"Life1001Refused", "1001", "5", "400", "5", kLifeId, 0, 0, 0, 0},
    {"ShellsZeroRefused", "500", "0", "400", "5", kShellsId, 0, 0, 0, 0},
    {"Shells11Refused", "500", "11", "400", "5", kShellsId, 0, 0, 0, 0},
    {"Sparks10001Refused", "500", "5", "10001", "5", kSparksId, 0, 0, 0, 0},
    {"PowerZeroRefused", "500", "5", "400", "0", kPowerId, 0, 0, 0, 0},
    {"LifeCheckedFirst", "5000", "0", "0", "0", kLifeId, 0, 0, 0, 0},
};

class SaveCheckTest : public ConfigDialog, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCheckTest, StoresOrMovesFocus) {
  const SaveCase& c = GetParam();
  Open();
  SetText(kLifeId, c.life);
  SetText(kShellsId, c.shells);
  SetText(kSparksId, c.sparks);
  SetText(kPowerId, c.power);
  ASSERT_TRUE(BringToFront(dialog_));
  Click(kSaveButtonId);
  if (c.focusId != 0) {
    EXPECT_TRUE(
        WaitUntil([&] { return FocusOfThread(dialog_) == GetDlgItem(dialog_, c.focusId); }));
    // The focus is checked again after this pause, so a dialog that moves it and then closes or
    // moves it on is caught.
    ASSERT_TRUE(DialogOpen(300));
    EXPECT_EQ(FocusOfThread(dialog_), GetDlgItem(dialog_, c.focusId));
    // Still empty although other boxes held valid numbers: with Life at 20, the valid Shells 5 is
    // not stored either.
    EXPECT_TRUE(SettingsKeyIsEmpty());
    Click(kCloseButtonId);
    EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
    EXPECT_TRUE(SettingsKeyIsEmpty());
    return;
  }
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  // Blur, Air and Far are never touched here, so Save must write their defaults too, not only what
  // was edited.
  const struct { const char* name; DWORD expected; } values[] = {
      {"Life", c.storedLife}, {"Shells", c.storedShells}, {"Sparks", c.storedSparks},
      {"Power", c.storedPower}, {"Blur", 1}, {"Air", 1}, {"Far", 0}};
  for (const auto& v : values) {
    DWORD stored = 0;
    // The success of the read is checked by itself, since for Far a missing value would also leave
    // the expected 0.
    EXPECT_TRUE(ReadSettingValue(v.name, &stored)) << v.name;
    EXPECT_EQ(stored, v.expected) << v.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SaveCheckTest, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigDialog, RoundTripThroughRegistry) {
  Open();
  Click(kBlurBoxId);  // off
  Click(kFarBoxId);   // on
  Click(kViolentBoxId);
  // Sent messages can overtake posted ones, so the clicks must have taken effect before the texts
  // are set.
  EXPECT_TRUE(WaitUntil(
      [&] { return !Checked(kBlurBoxId) && Checked(kFarBoxId) && Checked(kViolentBoxId); }));
  SetText(kShellsId, "8");
  SetText(kSparksId, "1234");
  SetText(kPowerId, "3");
  Click(kSaveButtonId);
  // Open replaces saver_, and TearDown could no longer end a first saver that was still running,
  // so the test stops here if it has not ended.
  ASSERT_EQ(EndOfProcess(saver_, 5000), 0);
  Open();
  EXPECT_FALSE(Checked(kBlurBoxId));
  EXPECT_TRUE(Checked(kAirBoxId));
  EXPECT_TRUE(Checked(kFarBoxId));
  EXPECT_TRUE(Checked(kViolentBoxId));
  EXPECT_FALSE(Checked(kDelayedBoxId));
  // Never typed: the click on Violent set it to 100 before the save.
  EXPECT_EQ(Text(kLifeId), "100");
  EXPECT_EQ(Text(kShellsId), "8");
  EXPECT_EQ(Text(kSparksId), "1234");
  EXPECT_EQ(Text(kPowerId), "3");
  Click(kCloseButtonId);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

TEST_F(ConfigDialog, AboutBoxOwnedByDialog) {
  Open();
  // The high word of the first parameter is 0, which is BN_CLICKED, so the dialog sees an ordinary
  // button press.
  PostMessageA(dialog_, WM_COMMAND, kAboutButtonId, 0);
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForMessageBox(dialog_, 5000, &box));
  EXPECT_TRUE(BoxHasIcon(box.window));
  EXPECT_NE(box.text.find("Solavintra Vuzivivi"), std::string::npos);
  EXPECT_NE(box.text.find("freeware"), std::string::npos);
  // A message box keeps its owner disabled until it is answered, so OK must come before the Close
  // button.
  EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
  Click(kCloseButtonId);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

// A volatile key cannot hold a lasting one: creating the settings key under it fails, as it
// would for a user without rights to the key.
class RegistryFailure : public ConfigDialog {
 protected:
  void SetUp() override {
    DeleteSettingsKey();
    // Works only once the settings key below it is gone, as RegDeleteKeyA refuses a key with
    // subkeys. The old key has to go because RegCreateKeyExA opens an existing key as it is and
    // ignores the volatile option.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Screensavers");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Screensavers", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The volatile key outlives this handle, so it is still there when the saver starts.
    RegCloseKey(key);
  }
  void TearDown() override {
    // The saver is ended first; then the volatile key is removed, or later tests could not create
    // their settings key either.
    ConfigDialog::TearDown();
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Screensavers");
  }
};

TEST_F(RegistryFailure, SaveShowsErrorBoxAndCloses) {
  Open();
  Click(kSaveButtonId);
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForMessageBox(dialog_, 5000, &box));
  EXPECT_EQ(box.title, "Registry error");
  EXPECT_EQ(box.text, "Error Accessing the Window's Registry");
  EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
  // The failed save still ends the dialog with 0 once the box is answered.
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

}  // namespace
