// The configuration dialog's control ids, in template order. The dialog is built in memory,
// so they are constants of the program, not resource ids for windres.
#pragma once

constexpr int kEffectsGroupId = 1001;
constexpr int kBlurBoxId = 1002;
constexpr int kAirBoxId = 1003;
constexpr int kFarBoxId = 1004;
constexpr int kIntervalGroupId = 1005;
constexpr int kDelayedBoxId = 1006;
constexpr int kViolentBoxId = 1007;
constexpr int kLifeLabelId = 1008;
constexpr int kLifeId = 1009;
constexpr int kLifeUpDownId = 1010;
constexpr int kFireGroupId = 1011;
constexpr int kShellsLabelId = 1012;
constexpr int kShellsId = 1013;
constexpr int kShellsUpDownId = 1014;
constexpr int kSparksLabelId = 1015;
constexpr int kSparksId = 1016;
constexpr int kSparksUpDownId = 1017;
constexpr int kPowerLabelId = 1018;
constexpr int kPowerId = 1019;
constexpr int kPowerUpDownId = 1020;
constexpr int kAboutButtonId = 1021;
constexpr int kSaveButtonId = 1022;
constexpr int kCloseButtonId = 1023;
