/*
 * Names the numbers of the texts for message boxes, file operations and shared controls, in runs
 * that other headers partly fill.
 */
#pragma once

// The string ids of uikit.rc: the message dialog, the file operations and the
// controls.

#define IDS_ADD_ITEM                        53350
#define IDS_FILENAME_MISSING_PATH           53685
#define IDS_FILE_OPERATION_ERROR            53737
#define IDS_FAILED_COPY_AS_SHORTCUT         53738
#define IDS_DESTINATION_FOLDER_NOT_FOUND    53741
#define IDS_DROP_EFFECT_NO_LINK             53835
#define IDS_DROP_EFFECT_NONE                53836
#define IDS_NO_PASTE_TARGET                 53837

#define IDS_ERROR_CAPTION                   53248
#define IDS_QUERY_CAPTION                   53249
// The questions go on in commands.h with 53587 and 53588, so this group cannot grow past 53586.
#define IDS_CONFIRM_LOSE_WORK               53583
#define IDS_CONFIRM_CREATE_FOLDER           53584
#define IDS_CONFIRM_OVERWRITE_FILE          53585
#define IDS_CONFIRM_OVERWRITE_FILES         53586
// 53592, missing from this run, is IDS_CONFIRM_OPEN_NEAREST_FOLDER in commands.h.
#define IDS_CONFIG_ERROR_CANCEL_TO_FIX      53590
#define IDS_CONFIG_NEWER_VERSION            53591
#define IDS_CONFIRM_RESET_SHORTCUT_KEYS     53593
#define IDS_CONFIRM_OVERWRITE_SHORTCUT_KEY  53594
#define IDS_CONFIRM_TERMINATE_PRINTING      53595

#define IDS_INSERT_NEW_ITEM                 53320
