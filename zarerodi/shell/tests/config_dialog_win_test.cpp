// The configuration dialog of the real zarerodi.scr /c, over the real registry of a throw-away
// Wine prefix.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "zarerodi/shell/tests/saver_process_win.h"
#include "zarerodi/shell/saver_settings.h"

namespace {

constexpr int kBlurBox = 1002, kAirBox = 1003, kFarBox = 1004, kDelayedBox = 1006,
              kViolentBox = 1007;
constexpr int kLifeEdit = 1009, kShellsEdit = 1013, kSparksEdit = 1016, kPowerEdit = 1019;
constexpr int kAboutButton = 1021, kSaveButton = 1022, kCloseButton = 1023;

class ConfigDialog : public testing::Test {
 protected:
  void SetUp() override { DeleteSettingsKey(); }
  void TearDown() override {
    if (saver_.process != nullptr) EndOfProcess(saver_, 100);
  }
  void Open() {
    ASSERT_TRUE(StartSaver(" /c", &saver_));
    dialog_ = WaitForSaverWindow(saver_, "Configure Solavintra Vuzivivi", 10000);
    ASSERT_NE(dialog_, nullptr);
  }
  // Messages to the other process never wait for ever: a hung dialog fails the test instead.
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(dialog_, id), message, wParam, lParam, SMTO_ABORTIFHUNG, 3000,
                        &result);
    return static_cast<LRESULT>(result);
  }
  bool Checked(int id) { return Send(id, BM_GETCHECK) == BST_CHECKED; }
  // Posted, so that a message box the click opens does not hold this thread; what the click
  // does is then waited for.
  void Click(int id) { PostMessageA(GetDlgItem(dialog_, id), BM_CLICK, 0, 0); }
  void SetText(int id, const char* text) { SetDlgItemTextA(dialog_, id, text); }
  std::string Text(int id) { return ControlText(dialog_, id); }
  // For what must not close the dialog: a while with no end is all there is to see.
  bool DialogOpen(DWORD milliseconds) {
    PumpMessagesFor(milliseconds);
    return IsWindow(dialog_) && WaitForSingleObject(saver_.process, 0) == WAIT_TIMEOUT;
  }
  RunningProcess saver_{};
  HWND dialog_ = nullptr;
};

TEST_F(ConfigDialog, FirstRunShowsDefaultsAndCreatesEmptyKey) {
  Open();
  EXPECT_TRUE(Checked(kBlurBox));
  EXPECT_TRUE(Checked(kAirBox));
  EXPECT_FALSE(Checked(kFarBox));
  EXPECT_TRUE(Checked(kDelayedBox));
  EXPECT_FALSE(Checked(kViolentBox));
  EXPECT_EQ(Text(kLifeEdit), "500");
  EXPECT_EQ(Text(kShellsEdit), "5");
  EXPECT_EQ(Text(kSparksEdit), "400");
  EXPECT_EQ(Text(kPowerEdit), "5");
  EXPECT_TRUE(SettingsKeyIsEmpty());
  // The up-down ranges: UDM_GETRANGE gives the maximum in the low word.
  struct Range { int id; int minimum, maximum; };
  const Range ranges[] = {{1010, 50, 1000}, {1014, 1, 10}, {1017, 1, 10000}, {1020, 1, 10}};
  for (const Range& r : ranges) {
    const LRESULT range = Send(r.id, UDM_GETRANGE);
    EXPECT_EQ(LOWORD(range), r.maximum) << r.id;
    EXPECT_EQ(HIWORD(range), r.minimum) << r.id;
  }
  Click(kCloseButton);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  EXPECT_TRUE(SettingsKeyIsEmpty());
}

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
  EXPECT_EQ(Text(kLifeEdit), c.lifeText);
  EXPECT_EQ(Text(kShellsEdit), c.shellsText);
  EXPECT_EQ(Text(kSparksEdit), c.sparksText);
  EXPECT_EQ(Checked(kDelayedBox), c.delayed);
  EXPECT_EQ(Checked(kViolentBox), c.violent);
  EXPECT_EQ(Checked(kFarBox), c.farChecked);
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredSettingsTest, testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The box shows Far 2 as off, and Save writes what the box shows.
TEST_F(ConfigDialog, FarTwoSavedAsOff) {
  const DWORD farTwo = 2;
  WriteSettingValue("Far", REG_DWORD, &farTwo, 4);
  Open();
  EXPECT_FALSE(Checked(kFarBox));
  Click(kSaveButton);
  ASSERT_EQ(EndOfProcess(saver_, 5000), 0);
  DWORD stored = 2;
  EXPECT_TRUE(ReadSettingValue("Far", &stored));
  EXPECT_EQ(stored, 0u);
}

TEST_F(ConfigDialog, MalformedValuesGiveDefaults) {
  WriteSettingValue("Life", REG_SZ, "a much longer text", 19);
  WriteSettingValue("Shells", REG_BINARY, "\x07", 1);           // shorter than 4 bytes
  WriteSettingValue("Sparks", REG_BINARY, "\x01\x02\x03\x04\x05\x06", 6);
  WriteSettingValue("Power", REG_SZ, "", 1);
  Open();
  EXPECT_EQ(Text(kLifeEdit), "500");
  EXPECT_EQ(Text(kShellsEdit), "5");
  EXPECT_EQ(Text(kSparksEdit), "400");
  EXPECT_EQ(Text(kPowerEdit), "5");
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

TEST_F(ConfigDialog, DelayedAndViolentExclusive) {
  Open();
  Click(kViolentBox);
  EXPECT_TRUE(WaitUntil([&] { return Checked(kViolentBox) && Text(kLifeEdit) == "100"; }));
  EXPECT_TRUE(Checked(kViolentBox));
  EXPECT_FALSE(Checked(kDelayedBox));
  EXPECT_EQ(Text(kLifeEdit), "100");
  Click(kDelayedBox);
  EXPECT_TRUE(WaitUntil([&] { return Checked(kDelayedBox) && Text(kLifeEdit) == "500"; }));
  EXPECT_TRUE(Checked(kDelayedBox));
  EXPECT_FALSE(Checked(kViolentBox));
  EXPECT_EQ(Text(kLifeEdit), "500");
  // A second click unchecks Delayed but still sets 500: both may end up unchecked.
  Click(kDelayedBox);
  EXPECT_TRUE(WaitUntil([&] { return !Checked(kDelayedBox); }));
  EXPECT_FALSE(Checked(kDelayedBox));
  EXPECT_FALSE(Checked(kViolentBox));
  EXPECT_EQ(Text(kLifeEdit), "500");
  Click(kCloseButton);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  EXPECT_TRUE(SettingsKeyIsEmpty());
}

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
    {"Life20Refused", "20", "5", "400", "5", kLifeEdit, 0, 0, 0, 0},
    {"Life1001Refused", "1001", "5", "400", "5", kLifeEdit, 0, 0, 0, 0},
    {"ShellsZeroRefused", "500", "0", "400", "5", kShellsEdit, 0, 0, 0, 0},
    {"Shells11Refused", "500", "11", "400", "5", kShellsEdit, 0, 0, 0, 0},
    {"Sparks10001Refused", "500", "5", "10001", "5", kSparksEdit, 0, 0, 0, 0},
    {"PowerZeroRefused", "500", "5", "400", "0", kPowerEdit, 0, 0, 0, 0},
    {"LifeCheckedFirst", "5000", "0", "0", "0", kLifeEdit, 0, 0, 0, 0},
};

class SaveCheckTest : public ConfigDialog, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCheckTest, StoresOrMovesFocus) {
  const SaveCase& c = GetParam();
  Open();
  SetText(kLifeEdit, c.life);
  SetText(kShellsEdit, c.shells);
  SetText(kSparksEdit, c.sparks);
  SetText(kPowerEdit, c.power);
  ASSERT_TRUE(BringToFront(dialog_));
  Click(kSaveButton);
  if (c.focusId != 0) {
    EXPECT_TRUE(
        WaitUntil([&] { return FocusOfThread(dialog_) == GetDlgItem(dialog_, c.focusId); }));
    ASSERT_TRUE(DialogOpen(300));
    EXPECT_EQ(FocusOfThread(dialog_), GetDlgItem(dialog_, c.focusId));
    EXPECT_TRUE(SettingsKeyIsEmpty());
    Click(kCloseButton);
    EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
    EXPECT_TRUE(SettingsKeyIsEmpty());
    return;
  }
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
  const struct { const char* name; DWORD expected; } values[] = {
      {"Life", c.storedLife}, {"Shells", c.storedShells}, {"Sparks", c.storedSparks},
      {"Power", c.storedPower}, {"Blur", 1}, {"Air", 1}, {"Far", 0}};
  for (const auto& v : values) {
    DWORD stored = 0;
    EXPECT_TRUE(ReadSettingValue(v.name, &stored)) << v.name;
    EXPECT_EQ(stored, v.expected) << v.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SaveCheckTest, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigDialog, RoundTripThroughRegistry) {
  Open();
  Click(kBlurBox);  // off
  Click(kFarBox);   // on
  Click(kViolentBox);
  EXPECT_TRUE(WaitUntil(
      [&] { return !Checked(kBlurBox) && Checked(kFarBox) && Checked(kViolentBox); }));
  SetText(kShellsEdit, "8");
  SetText(kSparksEdit, "1234");
  SetText(kPowerEdit, "3");
  Click(kSaveButton);
  ASSERT_EQ(EndOfProcess(saver_, 5000), 0);
  Open();
  EXPECT_FALSE(Checked(kBlurBox));
  EXPECT_TRUE(Checked(kAirBox));
  EXPECT_TRUE(Checked(kFarBox));
  EXPECT_TRUE(Checked(kViolentBox));
  EXPECT_FALSE(Checked(kDelayedBox));
  EXPECT_EQ(Text(kLifeEdit), "100");
  EXPECT_EQ(Text(kShellsEdit), "8");
  EXPECT_EQ(Text(kSparksEdit), "1234");
  EXPECT_EQ(Text(kPowerEdit), "3");
  Click(kCloseButton);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

TEST_F(ConfigDialog, AboutBoxOwnedByDialog) {
  Open();
  PostMessageA(dialog_, WM_COMMAND, kAboutButton, 0);
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForMessageBox(dialog_, 5000, &box));
  EXPECT_TRUE(BoxHasIcon(box.window));
  EXPECT_NE(box.text.find("Solavintra Vuzivivi"), std::string::npos);
  EXPECT_NE(box.text.find("freeware"), std::string::npos);
  EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
  Click(kCloseButton);
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

// A volatile key cannot hold a lasting one: creating the settings key under it fails, as it
// would for a user without rights to the key.
class RegistryFailure : public ConfigDialog {
 protected:
  void SetUp() override {
    DeleteSettingsKey();
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Screensavers");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Screensavers", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void TearDown() override {
    ConfigDialog::TearDown();
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Screensavers");
  }
};

TEST_F(RegistryFailure, SaveShowsErrorBoxAndCloses) {
  Open();
  Click(kSaveButton);
  MessageBoxSeen box{};
  ASSERT_TRUE(WaitForMessageBox(dialog_, 5000, &box));
  EXPECT_EQ(box.title, "Registry error");
  EXPECT_EQ(box.text, "Error Accessing the Window's Registry");
  EXPECT_TRUE(PressDialogButton(box.window, IDOK, 5000));
  EXPECT_EQ(EndOfProcess(saver_, 5000), 0);
}

}  // namespace
