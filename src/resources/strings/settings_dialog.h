/*
 * Names the numbers of the settings dialog's page titles, column headings and notices.
 */
#pragma once

// The string ids of settings_dialog.rc: the settings dialog and its pages.

#define IDS_PAGE_GENERAL              158
// The thirteen page ids run from 158 to 170 without a gap; a new page cannot be inserted between
// two of them without renumbering.
#define IDS_PAGE_EDIT                 159
#define IDS_PAGE_MOUSE                160
#define IDS_PAGE_WHEEL                161
#define IDS_PAGE_KEYBOARD             162
#define IDS_PAGE_DESIGN               163
#define IDS_PAGE_LAYOUT               164
#define IDS_PAGE_PREVIEW              165
#define IDS_PAGE_SEARCH               166
#define IDS_PAGE_PLUGIN               167
#define IDS_PAGE_SLIDESHOW            168
#define IDS_PAGE_MOTION               169
#define IDS_PAGE_OPTIMIZE             170
#define IDS_SETTINGS_TITLE            180

#define IDS_SHORTCUT_KEY_INPUT_TITLE  53347
#define IDS_TYPE_SHORTCUT_KEY         53348

#define IDS_PATH_HISTORY_ERASED_NOW   40009

#define IDS_COLUMN_NAME               224
#define IDS_COLUMN_NOT                225
#define IDS_COLUMN_PATTERN            226
// Key, function and description stand in the same order as columns 0 to 2 of CAccels::GetCellText.
#define IDS_COLUMN_KEY                53577
#define IDS_COLUMN_FUNCTION           53578
#define IDS_COLUMN_DESCRIPTION        53579
