/*
 * Numbers one dialog and two controls in sequence, 100 to 102.
 */
#pragma once

#define IDD_FIXTURE 100
#define IDC_FIXTURE_TEXT 101
#define IDC_FIXTURE_UNUSED 102
