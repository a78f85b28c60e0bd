// The calculator's two dialogs as tables: header, block size and controls in tab order.
// Style words are written as numbers because this file compiles without windows.h.
#pragma once

#include <cstddef>

#include "common/dialog/dialog_template.h"
#include "ixtarolo/resources/resource.h"

// Main dialog controls, in the order of their ids.
constexpr int kPersonGroupId = 100;
constexpr int kPaternalSurnameLabelId = 101;
constexpr int kPaternalSurnameId = 102;
constexpr int kMaternalSurnameLabelId = 103;
constexpr int kMaternalSurnameId = 104;
constexpr int kGivenNamesLabelId = 105;
constexpr int kGivenNamesId = 106;
constexpr int kBirthDateLabelId = 107;
constexpr int kBirthDayId = 108;
constexpr int kBirthMonthId = 109;
constexpr int kBirthYearId = 110;
constexpr int kBirthDateHintId = 111;
constexpr int kStateLabelId = 112;
constexpr int kStateListId = 113;
constexpr int kPersonRfcLabelId = 114;
constexpr int kPersonRfcId = 115;
constexpr int kSexLabelId = 116;
constexpr int kSexListId = 117;
constexpr int kCurpLabelId = 118;
constexpr int kCurpId = 119;
constexpr int kCompanyGroupId = 120;
constexpr int kCompanyNameLabelId = 121;
constexpr int kCompanyNameId = 122;
constexpr int kIncorporationLabelId = 123;
constexpr int kIncorporationDayId = 124;
constexpr int kIncorporationMonthId = 125;
constexpr int kIncorporationYearId = 126;
constexpr int kCompanyRfcLabelId = 127;
constexpr int kCompanyRfcId = 128;
constexpr int kAboutButtonId = 129;
constexpr int kCalculateButtonId = 130;
constexpr int kExitButtonId = 131;
// The icon repeats the first label's id; nothing looks either of them up.
constexpr int kIconId = kPaternalSurnameLabelId;

// About box controls.
constexpr int kLinkId = 142;
constexpr int kCloseButtonId = 150;

// The About picture's frame in pixels at 96 DPI, the delivered picture's own size; it grows
// with the DPI, as the box does.
constexpr int kPictureFrameWidth = 200;
constexpr int kPictureFrameHeight = 190;

constexpr size_t kMainDialogBlockSize = 2048;
constexpr size_t kAboutBoxBlockSize = 1024;

// WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_FIXEDSYS | DS_SETFONT | DS_CENTER
inline constexpr DialogHeader kMainDialogHeader{0x80CA0848, 33, 0, 0, 302, 214,
                                                "Ixtarolo", 8, "Ms Sans Serif"};

inline constexpr DialogItem MainDialogTable[] = {
    {kPersonGroupId, kButtonClass, nullptr, "Persona F\xEDsica", 0, 8, 4, 286, 116, 0x50010007},
    {kPaternalSurnameLabelId, kStaticClass, nullptr, "Apellido Pat&erno:", 0, 16, 19, 58, 12, 0x50000000},
    {kPaternalSurnameId, kEditClass, nullptr, nullptr, 0, 76, 18, 208, 12, 0x50818088},
    {kMaternalSurnameLabelId, kStaticClass, nullptr, "Apellido Materno:", 0, 16, 35, 58, 12, 0x50000000},
    {kMaternalSurnameId, kEditClass, nullptr, nullptr, 0, 76, 34, 208, 12, 0x50818088},
    {kGivenNamesLabelId, kStaticClass, nullptr, "Nombre(s):", 0, 16, 51, 58, 12, 0x50000000},
    {kGivenNamesId, kEditClass, nullptr, nullptr, 0, 76, 50, 208, 12, 0x50818088},
    {kBirthDateLabelId, kStaticClass, nullptr, "Nacimiento:", 0, 16, 67, 58, 12, 0x50000000},
    {kBirthDayId, kEditClass, nullptr, nullptr, 0, 76, 66, 20, 12, 0x5081A082},
    {kBirthMonthId, kEditClass, nullptr, nullptr, 0, 102, 66, 20, 12, 0x5081A082},
    {kBirthYearId, kEditClass, nullptr, nullptr, 0, 128, 66, 28, 12, 0x5081A082},
    {kBirthDateHintId, kStaticClass, nullptr, "<-- DD  MM  AAAA", 0, 156, 67, 100, 12, 0x50000000},
    {kStateLabelId, kStaticClass, nullptr, "Entidad:", 0, 16, 83, 54, 12, 0x50000000},
    {kStateListId, kComboBoxClass, nullptr, nullptr, 0, 76, 82, 80, 90, 0x50210643},
    {kSexLabelId, kStaticClass, nullptr, "Sexo:", 0, 16, 99, 54, 12, 0x50000000},
    {kSexListId, kComboBoxClass, nullptr, nullptr, 0, 76, 98, 80, 90, 0x50210643},
    {kPersonRfcLabelId, kStaticClass, nullptr, "RFC:", 0, 166, 83, 54, 12, 0x50000000},
    {kPersonRfcId, kEditClass, nullptr, nullptr, 0, 192, 82, 92, 12, 0x50808881},
    {kCurpLabelId, kStaticClass, nullptr, "C&URP:", 0, 166, 99, 54, 12, 0x50000000},
    {kCurpId, kEditClass, nullptr, nullptr, 0, 192, 98, 92, 12, 0x50808881},
    {kCompanyGroupId, kButtonClass, nullptr, "Persona Moral", 0, 8, 126, 286, 52, 0x50010007},
    {kCompanyNameLabelId, kStaticClass, nullptr, "Raz\xF3n Social:", 0, 16, 142, 58, 12, 0x50000000},
    {kCompanyNameId, kEditClass, nullptr, nullptr, 0, 76, 140, 208, 12, 0x50818080},
    {kIncorporationLabelId, kStaticClass, nullptr, "Constituci\xF3n:", 0, 16, 157, 54, 12, 0x50000000},
    {kIncorporationDayId, kEditClass, nullptr, nullptr, 0, 76, 156, 20, 12, 0x5081A082},
    {kIncorporationMonthId, kEditClass, nullptr, nullptr, 0, 102, 156, 20, 12, 0x5081A082},
    {kIncorporationYearId, kEditClass, nullptr, nullptr, 0, 128, 156, 28, 12, 0x5081A082},
    {kCompanyRfcLabelId, kStaticClass, nullptr, "RFC:", 0, 166, 157, 54, 12, 0x50000000},
    {kCompanyRfcId, kEditClass, nullptr, nullptr, 0, 192, 156, 92, 12, 0x50808881},
    {kAboutButtonId, kButtonClass, nullptr, "Acerca...", 0, 8, 188, 60, 16, 0x50018000},
    {kCalculateButtonId, kButtonClass, nullptr, "C&alcular", 0, 168, 188, 60, 16, 0x50018001},
    {kExitButtonId, kButtonClass, nullptr, "&Salir", 0, 234, 188, 60, 16, 0x50018000},
    {kIconId, kStaticClass, nullptr, nullptr, IDI_CALCULATOR, 260, 62, 0, 0, 0x50000003},
};

// The fields hooked to the shared key procedure, in hooking order, and the style word
// they get: WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL.
inline constexpr int HookedFieldTable[] = {
    kPaternalSurnameId, kMaternalSurnameId, kGivenNamesId, kBirthDayId, kBirthMonthId,
    kBirthYearId, kStateListId, kSexListId, kPersonRfcId, kCurpId, kCompanyNameId,
    kIncorporationDayId, kIncorporationMonthId, kIncorporationYearId, kCompanyRfcId};
inline constexpr int HookedButtonTable[] = {kAboutButtonId, kCalculateButtonId};
constexpr uint32_t kHookedFieldStyle = 0x50810080;

// WS_SYSMENU | DS_SETFONT | DS_CENTER: neither popup nor child, so Windows makes it an
// overlapped window with caption and border.
inline constexpr DialogHeader kAboutBoxHeader{0x00080840, 2, 0, 0, 256, 240,
                                              "Acerca de Ixtarolo", 8, "MS Sans Serif"};

// The link's text is made from the maker's address when the box is built.
inline constexpr DialogItem AboutBoxTable[] = {
    {kLinkId, kStaticClass, nullptr, nullptr, 0, 96, 154, 74, 12, 0x50000100},
    {kCloseButtonId, kButtonClass, nullptr, "Cerrar", 0, 100, 188, 60, 16, 0x50018001},
};
