/*
 * Gives each text a name for a number, so that code and resource script refer to the same string.
 * The numbers do not form a range of their own: they interleave with those of the other string
 * headers, as 176 in view.h lies between 175 and 177 here, so a new id has to be compared with
 * those headers too.
 */
#pragma once

// The string ids of app.rc: the frame, its panels and bars, the command line
// and the tips.

#define IDS_TOO_MANY_COMMAND_LINE_ARGUMENTS  53816
#define IDS_COMMAND_LINE_OPTION_NEEDS_COLON  53819
#define IDS_LOADING                          53349
#define IDS_FAILED_BIND_SHELL_FOLDER_OBJECT  53691
#define IDS_SHELL_TREE_CHILD_NOT_FOUND       53714
#define IDS_SHELL_TREE_NO_ROOT               53746
#define IDS_SIDE_TAB_FOLDER                  141
#define IDS_SIDE_TAB_FAVORITE                142
#define IDS_BAND_OK                          174
#define IDS_NO_MARGIN                        175
#define IDS_COUNT_FOLDER                     177
#define IDS_COUNT_FILE                       178
#define IDS_COUNT_SEPARATOR                  179
// The plural forms do not follow 177 and 178 directly, where 179 is the separator and 180 the
// settings title.
#define IDS_COUNT_FOLDERS                    967
#define IDS_COUNT_FILES                      968
#define IDS_BAND_NO_PICTURES                 874
#define IDS_BAND_ALL_HIDDEN                  875
#define IDS_CREATING_FILE_LIST               181
#define IDS_GETTING_FILE_ATTRIBUTES          182
#define IDS_WHEEL_ZOOM_HINT                  217
#define IDS_SAMPLE_FILE_NAME                 218
#define IDS_TIP_OPEN                         236
#define IDS_TIP_CLOSE                        237
#define IDS_SELECT_FAVORITE_FOLDER           238

// This run has no gap up to 40008, and 40009 belongs to settings_dialog.h, so one more tip cannot
// simply take the next number.
#define IDS_SLIDESHOW_FINISHED               40000
#define IDS_TIP_CONTEXT_MENU                 40001
#define IDS_TIP_WHEEL_SCROLL                 40002
#define IDS_TIP_WHEEL_ZOOM_WITH_MENU         40003
#define IDS_TIP_LOADING_THREADS              40004
#define IDS_TIP_CLICK_TO_ZOOM                40005
#define IDS_TIP_ONE_ROW_MARGIN               40006
#define IDS_TIP_NUMBER_KEYS                  40007
#define IDS_TIP_LONG_PUSH                    40008
