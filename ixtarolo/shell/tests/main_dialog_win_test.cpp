// The real main dialog under Wine: what Windows built from the template, the lists, the
// keys, the field checks with their message boxes, and the keys written back.
#include <atomic>
#include <cstring>
#include <ostream>
#include <string>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/tests/worked_examples.h"
#include "ixtarolo/shell/tests/calculator_fixture_win.h"
#include "ixtarolo/shell/tests/dialog_expectations.h"
#include "ixtarolo/shell/tests/template_reader.h"

namespace {

const char* ClassNameOfAtom(uint16_t atom) {
  switch (atom) {
    case kButtonClass: return "Button";
    case kEditClass: return "Edit";
    case kStaticClass: return "Static";
    case kComboBoxClass: return "ComboBox";
  }
  return "";
}

bool IsHooked(int id) {
  for (int hooked : HookedFieldTable) {
    if (hooked == id) return true;
  }
  return false;
}

using MainDialog = CalculatorFixture;

TEST_F(MainDialog, WindowsBuildsTheLayout) {
  CloseAboutBox();
  EXPECT_EQ(WindowText(main_), "Ixtarolo");
  EXPECT_EQ(mainDialog, main_);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(main_, WM_GETICON, ICON_BIG, 0)), calcIcon);
  EXPECT_NE(calcIcon, nullptr);
  LONG style = GetWindowLongA(main_, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  HWND child = GetWindow(main_, GW_CHILD);
  for (const ExpectedControl& expected : kExpectedMainControls) {
    SCOPED_TRACE(testing::Message() << "control " << expected.id);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), expected.id);
    EXPECT_EQ(ClassNameOf(child), ClassNameOfAtom(expected.classAtom));
    LONG expectedStyle = IsHooked(expected.id) ? 0x50810080 : static_cast<LONG>(expected.style);
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE), expectedStyle);
    RECT placed;
    GetWindowRect(child, &placed);
    MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&placed), 2);
    // The dialog manager scales position and size each on its own, as MapDialogRect
    // scales each field of a rectangle.
    RECT units{expected.x, expected.y, expected.cx, expected.cy};
    MapDialogRect(main_, &units);
    EXPECT_EQ(placed.left, units.left);
    EXPECT_EQ(placed.top, units.top);
    if (expected.iconOrdinal != 0) {
      // An icon static takes the icon's natural size.
      EXPECT_EQ(placed.right - placed.left, GetSystemMetrics(SM_CXICON));
      EXPECT_EQ(placed.bottom - placed.top, GetSystemMetrics(SM_CYICON));
      EXPECT_NE(SendMessageA(child, STM_GETICON, 0, 0), 0);
    } else {
      EXPECT_EQ(placed.right - placed.left, units.right);
      // A drop-down list's window is as tall as its selection field, not its list.
      if (expected.classAtom != kComboBoxClass) {
        EXPECT_EQ(placed.bottom - placed.top, units.bottom);
      }
    }
    if (expected.text != nullptr) {
      wchar_t text[64] = {};
      GetWindowTextW(child, text, 64);
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)),
                Latin1ToUtf16(expected.text));
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "more controls than the layout has";
}

TEST_F(MainDialog, ListsFilledAndSelected) {
  CloseAboutBox();
  HWND states = Item(kStateListId);
  ASSERT_EQ(SendMessageA(states, CB_GETCOUNT, 0, 0), 33);
  char text[64];
  for (int row = 0; row < 33; ++row) {
    SendMessageA(states, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::strlen(text), 19u) << row;
  }
  SendMessageA(states, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Baja California Sur");
  SendMessageA(states, CB_GETLBTEXT, 32, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Zacatecas          ");
  EXPECT_EQ(SendMessageA(states, CB_GETCURSEL, 0, 0), 13);
  EXPECT_EQ(Text(kStateListId), "Jalisco            ");
  HWND sexes = Item(kSexListId);
  ASSERT_EQ(SendMessageA(sexes, CB_GETCOUNT, 0, 0), 2);
  SendMessageA(sexes, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Mujer");
  EXPECT_EQ(SendMessageA(sexes, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Text(kSexListId), "Hombre");
  // Still drop-down lists after their style word was replaced: no edit part to type in.
  EXPECT_EQ(FindWindowExA(states, nullptr, "Edit", nullptr), nullptr);
  EXPECT_EQ(FindWindowExA(sexes, nullptr, "Edit", nullptr), nullptr);
}

TEST_F(MainDialog, HooksEveryFieldAndTwoButtonsInOrder) {
  CloseAboutBox();
  const int kOrder[] = {102, 104, 106, 108, 109, 110, 113, 117, 115,
                        119, 122, 124, 125, 126, 128, 129, 130};
  ASSERT_EQ(subclassCount, 17);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(subclassTable[i].window, Item(kOrder[i])) << i;
    EXPECT_EQ(GetWindowLongA(Item(kOrder[i]), GWL_WNDPROC), reinterpret_cast<LONG>(FieldKeyProc));
  }
  EXPECT_NE(GetWindowLongA(Item(kExitButtonId), GWL_WNDPROC), reinterpret_cast<LONG>(FieldKeyProc));
}

struct TypingCase {
  const char* name;
  int id;
  const char* typed;
  const char* shown;
};
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }
// With the style word replaced the name fields no longer upper-case, the date fields no
// longer take digits only, and the result fields stay read-only.
constexpr TypingCase kTypingCases[] = {
    {"NameKeepsCase", kPaternalSurnameId, "perez Lo", "perez Lo"},
    {"GivenNamesKeepCase", kGivenNamesId, "juan", "juan"},
    {"DateTakesLetters", kBirthDayId, "x7", "x7"},
    {"IncorporationYearTakesLetters", kIncorporationYearId, "ab", "ab"},
    {"CompanyNameAsTyped", kCompanyNameId, "Acme sa", "Acme sa"},
    {"ResultStaysReadOnly", kPersonRfcId, "abc", ""},
};

class MainDialogTyping : public CalculatorFixture,
                         public testing::WithParamInterface<TypingCase> {};

TEST_P(MainDialogTyping, RealKeys) {
  CloseAboutBox();
  ASSERT_TRUE(BringToFront(main_));
  FocusOn(GetParam().id);
  TypeText(GetParam().typed);
  EXPECT_TRUE(WaitUntil([&] { return Text(GetParam().id) == GetParam().shown; }, 2000))
      << "shows \"" << Text(GetParam().id) << "\"";
}

INSTANTIATE_TEST_SUITE_P(Fields, MainDialogTyping, testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  int from;
  WORD key;
  bool shift;
  int to;
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
// The template's tab order with the two group boxes stepped over; Enter moves like Tab.
constexpr MoveCase kMoveCases[] = {
    {"ShiftTabFrom102ReachesSalir", 102, VK_TAB, true, 131},
    {"TabFrom119ReachesCompanyName", 119, VK_TAB, false, 122},
    {"ShiftTabFrom122ReachesCurp", 122, VK_TAB, true, 119},
    {"TabFrom102", 102, VK_TAB, false, 104},
    {"EnterFrom102", 102, VK_RETURN, false, 104},
    {"EnterFromYear", 110, VK_RETURN, false, 113},
    {"TabFromSexList", 117, VK_TAB, false, 115},
    {"ShiftEnterFrom124", 124, VK_RETURN, true, 122},
    {"TabFromCompanyRfc", 128, VK_TAB, false, 129},
    {"EnterOnAcercaMoves", 129, VK_RETURN, false, 130},
    {"EnterOnCalcularMoves", 130, VK_RETURN, false, 131},
};

// The keys the dialog's thread takes from its queue, with Shift as that thread saw it.
struct SeenKeys {
  std::atomic<WPARAM> key{0};
  std::atomic<int> count{0};
  std::atomic<bool> shifted{false};
};
SeenKeys seenKeys;

LRESULT CALLBACK WatchKeys(int code, WPARAM removal, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_KEYDOWN &&
      message->wParam == seenKeys.key) {
    seenKeys.shifted = GetKeyState(VK_SHIFT) < 0;
    ++seenKeys.count;
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

class MainDialogMoves : public CalculatorFixture, public testing::WithParamInterface<MoveCase> {};

TEST_P(MainDialogMoves, FocusGoesTo) {
  const MoveCase& c = GetParam();
  CloseAboutBox();
  ASSERT_TRUE(BringToFront(main_));
  seenKeys.key = c.key;
  HHOOK watch = SetWindowsHookExA(WH_GETMESSAGE, WatchKeys, nullptr,
                                  GetWindowThreadProcessId(main_, nullptr));
  ASSERT_NE(watch, nullptr);
  // Shift is held as a user holds it, until the key has been handled. Wine takes Shift back
  // from the X server, which never saw it pressed, when a late report of the window's focus
  // comes in: a key that the dialog's thread took without Shift is pressed again; one taken
  // as pressed must move the focus right.
  bool arrived = false;
  bool asPressed = false;
  for (int attempt = 0; attempt < 10 && !asPressed; ++attempt) {
    FocusOn(c.from);
    const int before = seenKeys.count;
    if (c.shift) KeyDown(VK_SHIFT);
    PressKey(c.key);
    const bool came = WaitUntil([&] { return seenKeys.count > before; });
    asPressed = came && seenKeys.shifted == c.shift;
    arrived = asPressed && WaitUntil([&] { return FocusedId() == c.to; }, 2000);
    if (c.shift) KeyUp(VK_SHIFT);
    ASSERT_TRUE(came) << "the key never came";
  }
  UnhookWindowsHookEx(watch);
  ASSERT_TRUE(asPressed) << "Shift never reached the dialog with the key";
  EXPECT_TRUE(arrived) << "focus in " << FocusedId();
  // Neither key presses a button: no About box, no message box from "C&alcular". Nothing is to
  // come, so a while without one is all there is to see.
  MessageBoxSeen box{};
  EXPECT_FALSE(WaitForMessageBox(main_, 300, &box)) << box.text;
  EXPECT_EQ(WaitForOwnedWindow(main_, "#32770", 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Keys, MainDialogMoves, testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialog, TabWalksTheWholeOrder) {
  CloseAboutBox();
  ASSERT_TRUE(BringToFront(main_));
  const int kOrder[] = {104, 106, 108, 109, 110, 113, 117, 115, 119,
                        122, 124, 125, 126, 128, 129, 130, 131};
  for (int next : kOrder) {
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusedId() == next; }, 2000))
        << "expected " << next << ", focus in " << FocusedId();
  }
}

TEST_F(MainDialog, EscapeDoesNotClose) {
  CloseAboutBox();
  ASSERT_TRUE(BringToFront(main_));
  // Each ESC is followed by a TAB: once the focus has moved on, the dialog has handled the ESC
  // and gone on running.
  PressKey(VK_ESCAPE);
  PressKey(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return FocusedId() == kMaternalSurnameId; }))
      << "focus in " << FocusedId();
  FocusOn(kExitButtonId);  // a control the dialog manager handles itself
  HWND next = GetNextDlgTabItem(main_, Item(kExitButtonId), FALSE);
  PressKey(VK_ESCAPE);
  PressKey(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return FocusOfThread(main_) == next; }))
      << "focus in " << FocusedId();
  Settle();
  EXPECT_TRUE(IsWindowVisible(main_));
  EXPECT_EQ(WaitForSingleObject(uiThread_, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(MainDialog, CloseBoxEnds) {
  CloseAboutBox();
  PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(WaitForSingleObject(uiThread_, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
}

struct FieldSet {
  const char* paternal;
  const char* maternal;
  const char* given;
  const char* day;
  const char* month;
  const char* year;
  const char* company;
  const char* companyDay;
  const char* companyMonth;
  const char* companyYear;
};

// A person and no legal entity.
constexpr FieldSet Person(const char* paternal, const char* maternal, const char* given,
                          const char* day, const char* month, const char* year) {
  return FieldSet{paternal, maternal, given, day, month, year, "", "", "", ""};
}

struct RefusalCase {
  const char* name;
  FieldSet fields;
  const char* message;
  int focusId;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

constexpr char kWrongDate[] = "Fecha Incorrectamente capturada \xF3 d\xED" "a no existe";
constexpr char kMissingDate[] = "Todos los campos de Fecha deben ser Capturados";
constexpr char kNoSurname[] = "Al menos un Apellido debe ser Capturado";

// Messages and focus fields of the calculator's checks; the calendar is Windows' own
// (SystemTimeToFileTime refuses 29 February 2001 and the year 30828; Wine accepts both).
constexpr RefusalCase kRefusals[] = {
    {"BothSurnamesEmpty", {"", "", "Juan", "1", "1", "1980", "", "", "", ""}, kNoSurname, 102},
    {"NoGivenNames", {"Perez", "", "", "1", "1", "1980", "", "", "", ""},
     "Al menos un Nombre debe ser Capturado", 106},
    {"DayMissing", {"Perez", "", "Juan", "", "1", "1980", "", "", "", ""}, kMissingDate, 108},
    {"MonthZero", {"Perez", "", "Juan", "1", "00", "1980", "", "", "", ""}, kMissingDate, 109},
    {"YearLettersOnly", {"Perez", "", "Juan", "1", "1", "abc", "", "", "", ""}, kMissingDate, 110},
    {"TwoDigitYear", {"Perez", "", "Juan", "5", "6", "85", "", "", "", ""}, kWrongDate, 108},
    {"Feb29NonLeapYear", {"Perez", "", "Juan", "29", "2", "2001", "", "", "", ""}, kWrongDate, 108},
    {"Feb29CenturyNotLeap", {"Perez", "", "Juan", "29", "2", "1900", "", "", "", ""}, kWrongDate, 108},
    {"Year30828", {"Perez", "", "Juan", "1", "1", "30828", "", "", "", ""}, kWrongDate, 108},
    {"April31", {"Perez", "", "Juan", "31", "4", "1999", "", "", "", ""}, kWrongDate, 108},
    {"Month13", {"Perez", "", "Juan", "1", "13", "1999", "", "", "", ""}, kWrongDate, 108},
    // Wine's GetDlgItemInt would read these as numbers; Windows reads them as missing.
    {"MinusSignIsNoNumber", Person("Perez", "", "Juan", "-5", "1", "1980"), kMissingDate, 108},
    {"TabBeforeDigits", Person("Perez", "", "Juan", "1", "\t3", "1980"), kMissingDate, 109},
    {"CompanyDayMissing", {"Perez", "", "Juan", "1", "1", "1980", "Acme", "", "3", "1995"}, kMissingDate, 124},
    {"CompanyMonthMissing", {"", "", "", "", "", "", "Acme", "1", "x", "1995"}, kMissingDate, 125},
    {"CompanyYearMissing", {"", "", "", "", "", "", "Acme", "1", "3", ""}, kMissingDate, 126},
    {"CompanyFeb29NonLeapYear", {"", "", "", "", "", "", "Acme", "29", "2", "2001"}, kWrongDate, 124},
    {"CompanyBlankNameCounts", {"", "", "", "", "", "", "   ", "", "", ""}, kMissingDate, 124},
    // Parts past 16 bits are wrong dates, not the dates their low 16 bits give (2001, 14, 7).
    {"Year67537", Person("Perez", "", "Juan", "1", "1", "67537"), kWrongDate, 108},
    {"Day65550", Person("Perez", "", "Juan", "65550", "7", "1985"), kWrongDate, 108},
    {"Month65543", Person("Perez", "", "Juan", "14", "65543", "1985"), kWrongDate, 108},
    {"CompanyYear67537", {"", "", "", "", "", "", "Acme", "1", "3", "67537"}, kWrongDate, 124},
    {"CompanyDay65550", {"", "", "", "", "", "", "Acme", "65550", "3", "1995"}, kWrongDate, 124},
};

class MainDialogChecks : public CalculatorFixture {
 protected:
  void Fill(const FieldSet& f) {
    SetText(kPaternalSurnameId, f.paternal);
    SetText(kMaternalSurnameId, f.maternal);
    SetText(kGivenNamesId, f.given);
    SetText(kBirthDayId, f.day);
    SetText(kBirthMonthId, f.month);
    SetText(kBirthYearId, f.year);
    SetText(kCompanyNameId, f.company);
    SetText(kIncorporationDayId, f.companyDay);
    SetText(kIncorporationMonthId, f.companyMonth);
    SetText(kIncorporationYearId, f.companyYear);
  }
  void PresetResults() {
    SetText(kPersonRfcId, "previo rfc");
    SetText(kCurpId, "previo curp");
    SetText(kCompanyRfcId, "previo moral");
  }
  void ExpectResultsUntouched() {
    EXPECT_EQ(Text(kPersonRfcId), "previo rfc");
    EXPECT_EQ(Text(kCurpId), "previo curp");
    EXPECT_EQ(Text(kCompanyRfcId), "previo moral");
  }
  // The one box of a refused check: text, title, icon, owner, OK only; then the focus.
  void ExpectRefusal(const char* message, int focusId) {
    MessageBoxSeen box{};
    ASSERT_TRUE(WaitForMessageBox(main_, 5000, &box)) << "no message box";
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.iconStyle, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), main_);
    EXPECT_NE(GetDlgItem(box.window, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(box.window, IDCANCEL), nullptr);
    ASSERT_TRUE(PressDialogButton(box.window, IDOK, 5000));
    EXPECT_TRUE(WaitUntil([&] { return FocusedId() == focusId; })) << "focus in " << FocusedId();
    // No second box is to come: a while without one is all there is to see.
    EXPECT_FALSE(WaitForMessageBox(main_, 100, &box)) << "a second box: " << box.text;
  }
};

class MainDialogRefusals : public MainDialogChecks,
                           public testing::WithParamInterface<RefusalCase> {};

TEST_P(MainDialogRefusals, MessageAndFocus) {
  CloseAboutBox();
  Fill(GetParam().fields);
  PresetResults();
  FocusOn(kCalculateButtonId);
  Calculate();
  ExpectRefusal(GetParam().message, GetParam().focusId);
  // The focused field has its whole text selected.
  DWORD start = 1, end = 0;
  SendMessageA(Item(GetParam().focusId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, Text(GetParam().focusId).size());
  ExpectResultsUntouched();
}

INSTANTIATE_TEST_SUITE_P(Checks, MainDialogRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct PersonCase {
  const char* name;
  FieldSet fields;
  int stateRow;
  int sexRow;
  const char* rfc;
  const char* curp;
};
void PrintTo(const PersonCase& c, std::ostream* out) { *out << c.name; }

constexpr int ListRow(const StateRow (&rows)[kStateCount], std::string_view code) {
  int row = 0;
  while (code != rows[row].code) ++row;
  return row;
}

constexpr int ListRow(const SexRow (&rows)[kSexCount], std::string_view letter) {
  int row = 0;
  while (letter != rows[row].letter) ++row;
  return row;
}

// A row of the shared worked examples typed in: its names, its date as the texts given, its
// state and sex picked from the lists, and the keys it gives.
constexpr PersonCase Typed(const char* name, const WorkedPerson& row, const char* day,
                           const char* month, const char* year) {
  return {name,
          Person(row.person.paternal.data(), row.person.maternal.data(), row.person.given.data(),
                 day, month, year),
          ListRow(StateTable, row.person.state),
          ListRow(SexTable, row.person.sex),
          row.rfc.data(),
          row.curp.data()};
}

// The worked examples of the RFC and CURP computations.
constexpr PersonCase kPersons[] = {
    Typed("PerezLopezJuan", WorkedPersonNamed("PerezLopezJuan"), "14", "07", "1985"),
    Typed("DeLaCruzMunoz", WorkedPersonNamed("DeLaCruzMunoz"), "3", "12", "2001"),
    Typed("GomezPedro", WorkedPersonNamed("PaternalOnlyGomez"), "10", "10", "1990"),
    Typed("OnlyMaternalGomez", WorkedPersonNamed("MaternalOnlyGomez"), "10", "10", "1990"),
    Typed("ORuizAnaBornAbroad", WorkedPersonNamed("OneLetterPaternal"), "9", "1", "1970"),
    // Dates read as GetDlgItemInt does: leading blanks skipped, trailing letters ignored.
    Typed("DateTextsWithBlanksAndLetters", WorkedPersonNamed("PerezLopezJuan"), "  14", "7a",
          "1985x"),
};

class MainDialogPersons : public MainDialogChecks,
                          public testing::WithParamInterface<PersonCase> {};

TEST_P(MainDialogPersons, KeysWritten) {
  const PersonCase& c = GetParam();
  CloseAboutBox();
  Fill(c.fields);
  SendMessageA(Item(kStateListId), CB_SETCURSEL, c.stateRow, 0);
  SendMessageA(Item(kSexListId), CB_SETCURSEL, c.sexRow, 0);
  Calculate();
  ASSERT_TRUE(WaitUntil([&] { return Text(kPersonRfcId) == c.rfc; }))
      << "RFC shows " << Text(kPersonRfcId);
  EXPECT_EQ(Text(kCurpId), c.curp);
  EXPECT_EQ(Text(kCompanyRfcId), "");
  // No box is to come: a while without one is all there is to see.
  MessageBoxSeen box{};
  EXPECT_FALSE(WaitForMessageBox(main_, 200, &box)) << box.text;
}

INSTANTIATE_TEST_SUITE_P(Persons, MainDialogPersons, testing::ValuesIn(kPersons),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompanyCase {
  const char* name;
  const char* company;
  const char* day;
  const char* month;
  const char* year;
  const char* rfc;
};
void PrintTo(const CompanyCase& c, std::ostream* out) { *out << c.name; }
constexpr CompanyCase TypedCompany(const char* name, const WorkedCompany& row, const char* day,
                                   const char* month, const char* year) {
  return {name, row.company.data(), day, month, year, row.rfc.data()};
}

// The worked examples of the legal-entity RFC.
constexpr CompanyCase kCompanies[] = {
    TypedCompany("ProductosDeLaCosta", WorkedCompanyNamed("ProductosDeLaCosta"), "1", "3", "1995"),
    TypedCompany("Acme", WorkedCompanyNamed("AcmeCheckA"), "31", "12", "1999"),
    TypedCompany("CiaMinera", WorkedCompanyNamed("CiaMineraEnComandita"), "30", "6", "1975"),
    TypedCompany("AbSabDeCv", WorkedCompanyNamed("SabFoldedAt12"), "1", "1", "2000"),
};

class MainDialogCompanies : public MainDialogChecks,
                            public testing::WithParamInterface<CompanyCase> {};

TEST_P(MainDialogCompanies, KeyWrittenPersonLeftAlone) {
  const CompanyCase& c = GetParam();
  CloseAboutBox();
  // A complete person too: the legal entity comes first and alone.
  Fill({"P\xE9rez", "L\xF3pez", "Juan", "14", "7", "1985", c.company, c.day, c.month, c.year});
  Calculate();
  ASSERT_TRUE(WaitUntil([&] { return Text(kCompanyRfcId) == c.rfc; }))
      << "RFC shows " << Text(kCompanyRfcId);
  Settle();
  EXPECT_EQ(Text(kPersonRfcId), "");
  EXPECT_EQ(Text(kCurpId), "");
}

INSTANTIATE_TEST_SUITE_P(Companies, MainDialogCompanies, testing::ValuesIn(kCompanies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogChecks, Feb29LeapYearAccepted) {
  CloseAboutBox();
  Fill(Person("P\xE9rez", "L\xF3pez", "Juan", "29", "2", "2000"));
  Calculate();
  ASSERT_TRUE(WaitUntil([&] { return Text(kPersonRfcId).size() == 13; }))
      << "RFC shows " << Text(kPersonRfcId);
  EXPECT_EQ(Text(kPersonRfcId).substr(0, 10), "PELJ000229");
  EXPECT_EQ(Text(kCurpId).size(), 18u);
}

TEST_F(MainDialogChecks, EnteringRfcFieldRecalculatesSilently) {
  CloseAboutBox();
  Fill({"P\xE9rez", "L\xF3pez", "Juan", "14", "7", "1985", "Acme", "31", "12", "1999"});
  Calculate();
  ASSERT_TRUE(WaitUntil([&] { return Text(kCompanyRfcId) == "-ACM991231AYA"; }));
  EXPECT_EQ(Text(kPersonRfcId), "");
  FocusOn(kPersonRfcId);
  EXPECT_TRUE(WaitUntil([&] { return Text(kPersonRfcId) == "PELJ8507142A5"; }))
      << "RFC shows " << Text(kPersonRfcId);
  EXPECT_EQ(Text(kCurpId), "PELJ850714HJCRPN09");
  // The recalculation shows no box: a while without one is all there is to see.
  MessageBoxSeen box{};
  EXPECT_FALSE(WaitForMessageBox(main_, 200, &box)) << box.text;
  EXPECT_EQ(FocusedId(), kPersonRfcId);
}

TEST_F(MainDialogChecks, IncompletePersonRecalculatesNothing) {
  CloseAboutBox();
  Fill(Person("P\xE9rez", "L\xF3pez", "", "14", "7", "1985"));
  PresetResults();
  FocusOn(kPersonRfcId);
  // Nothing is to happen, no box either: a while without one is all there is to see.
  MessageBoxSeen box{};
  EXPECT_FALSE(WaitForMessageBox(main_, 300, &box)) << box.text;
  Settle();
  EXPECT_EQ(FocusedId(), kPersonRfcId);
  ExpectResultsUntouched();
}

// What an underlined letter of the main dialog does when pressed with Alt.
enum class Mnemonic { FocusTo, Computes, Ends };

struct MnemonicCase {
  const char* name;
  char letter;
  int from;
  Mnemonic does;
  int to;  // the field that gets the focus (FocusTo)
};
void PrintTo(const MnemonicCase& c, std::ostream* out) { *out << c.name; }

// Every letter marked with "&" in the dialog's texts, as Windows' dialog manager treats it: a
// label's letter puts the focus into the next field in tab order, a button's presses it.
constexpr MnemonicCase kMnemonics[] = {
    {"AltEGoesToPaternalSurname", 'E', kGivenNamesId, Mnemonic::FocusTo, kPaternalSurnameId},
    {"AltUGoesToCurp", 'U', kPaternalSurnameId, Mnemonic::FocusTo, kCurpId},
    {"AltAComputesFromAField", 'A', kPaternalSurnameId, Mnemonic::Computes, 0},
    {"AltAComputesFromAcerca", 'A', kAboutButtonId, Mnemonic::Computes, 0},
    {"AltSEnds", 'S', kBirthYearId, Mnemonic::Ends, 0},
};

TEST(MainDialogMnemonicTable, CoversEveryUnderlinedLetter) {
  for (const DialogItem& item : MainDialogTable) {
    if (item.text == nullptr) continue;
    const char* mark = std::strchr(item.text, '&');
    if (mark == nullptr) continue;
    bool covered = false;
    for (const MnemonicCase& c : kMnemonics) covered |= c.letter == (mark[1] & ~0x20);
    EXPECT_TRUE(covered) << item.text;
  }
}

class MainDialogMnemonics : public MainDialogChecks,
                            public testing::WithParamInterface<MnemonicCase> {};

TEST_P(MainDialogMnemonics, AltLetterDoesWhatItShows) {
  const MnemonicCase& c = GetParam();
  const WorkedPerson& person = WorkedPersonNamed("PerezLopezJuan");
  CloseAboutBox();
  ASSERT_TRUE(BringToFront(main_));
  // A letter that came without Alt was typed, so the fields are filled again and the letter
  // pressed again.
  bool withAlt = false;
  for (int attempt = 0; attempt < 10 && !withAlt; ++attempt) {
    Fill(Person(person.person.paternal.data(), person.person.maternal.data(),
                person.person.given.data(), "14", "07", "1985"));
    SetText(kPersonRfcId, "");
    SetText(kCurpId, "");
    FocusOn(c.from);
    const KeyArrival arrival = PressWithAltAndWatch(main_, static_cast<WORD>(c.letter));
    ASSERT_NE(arrival, KeyArrival::Never) << "the key never came";
    withAlt = arrival == KeyArrival::WithAlt;
  }
  ASSERT_TRUE(withAlt) << "Alt never reached the dialog with the letter";
  switch (c.does) {
    case Mnemonic::FocusTo:
      EXPECT_TRUE(WaitUntil([&] { return FocusedId() == c.to; }, 2000))
          << "focus in " << FocusedId();
      break;
    case Mnemonic::Computes:
      EXPECT_TRUE(WaitUntil([&] { return Text(kPersonRfcId) == person.rfc; }))
          << "RFC shows " << Text(kPersonRfcId);
      EXPECT_EQ(Text(kCurpId), person.curp);
      break;
    case Mnemonic::Ends:
      EXPECT_EQ(WaitForSingleObject(uiThread_, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
      return;
  }
  // The letter was typed nowhere, and no box is to come: a while without one is all there is
  // to see.
  EXPECT_EQ(Text(kPaternalSurnameId), person.person.paternal);
  MessageBoxSeen box{};
  EXPECT_FALSE(WaitForMessageBox(main_, 200, &box)) << box.text;
  EXPECT_TRUE(IsWindowVisible(main_));
}

INSTANTIATE_TEST_SUITE_P(Letters, MainDialogMnemonics, testing::ValuesIn(kMnemonics),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
