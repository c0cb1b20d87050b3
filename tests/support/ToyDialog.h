#pragma once

// A toy setting dialog with one control of each bound kind, for the tests of
// the bound controls and of the dialogs built on them.
namespace toy_dialog {

constexpr int IDD = 64680;
constexpr int kValueCombo = 1001;   // drop-down: a number typed or picked
constexpr int kEnumCombo = 1002;    // drop-down list of named values
constexpr int kListCombo = 1003;    // drop-down list of a table
constexpr int kStringCombo = 1004;  // drop-down: a text
constexpr int kFlagsCheck = 1005;
constexpr int kBoolCheck = 1006;
constexpr int kTrackBar = 1007;
constexpr int kEdit = 1008;
constexpr int kColorButton = 1009;
constexpr int kSecondValueCombo = 1010;

}  // namespace toy_dialog
