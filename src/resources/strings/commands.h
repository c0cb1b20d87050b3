/*
 * Names the numbers of the messages and questions that commands show. The ids from 40016 to 40052
 * share one block with view.h and document.h, each header holding scattered parts of it, so a gap
 * here is often an id there.
 */
#pragma once

// The string ids of commands.rc: the program's commands (their menu texts are
// named by the command ids, resources/CommandIds.h).

#define IDS_EDIT_DISABLED_BY_SETTINGS        40023
#define IDS_FILE_ALREADY_SELECTED            40027
#define IDS_FILE_ALREADY_DESELECTED          40028

#define IDS_FAILED_START_LIST_THREAD         40016
#define IDS_FAILED_START_ATTRIBUTE_THREAD    40017
#define IDS_SELECT_THIS_FOLDER               53318

#define IDS_NOW_OPENING                      40020
#define IDS_NO_MORE_HISTORY_BACK             40045
#define IDS_NO_MORE_HISTORY_FORWARD          40046
#define IDS_FOLDER_VIEW_NO_SELECTION         40050
#define IDS_NO_PARENT                        40051
#define IDS_NOT_SHORTCUT_FILE                40052
// Continues the shell tree messages of app.h, which end at 53746.
#define IDS_SHELL_TREE_NO_SELECTION          53747
#define IDS_SHELL_TREE_SELECTION_NOT_FILE    53748

// 40034 and 40035 sit between 40033 and 40036 of view.h, leaving no room for a third scroll
// message beside them.
#define IDS_NO_ROOM_TO_SCROLL                40034
#define IDS_SCROLL_AT_END                    40035
#define IDS_ALREADY_PLAYING                  40047
#define IDS_ALREADY_STOPPED                  40048
#define IDS_INVALID_DATA_FORMAT              53626

#define IDS_FAILED_GET_CURRENT_PATH          40025

#define IDS_FOLDER_VIEW_NO_FOCUS             40049
#define IDS_CONFIRM_OPEN_FILES               53587
// The missing numbers 53590, 53591 and 53593 are questions in uikit.h.
#define IDS_CONFIRM_EXPLORE_FILES            53588
#define IDS_CONFIRM_OPEN_NEAREST_FOLDER      53592
#define IDS_ID_LIST_EMPTY                    53706
#define IDS_ITEM_NOT_ALLOWED_RENAME          53731
#define IDS_FAILED_SET_CLIPBOARD_OLE_DATA    53734
#define IDS_FAILED_FLUSH_CLIPBOARD_OLE_DATA  53735
#define IDS_CLIPBOARD_EMPTY                  53828
#define IDS_FAILED_COPY_BITMAP_DATA          53856
