#pragma once

// The string ids of dialogs.rc: the tool dialogs.

#define IDS_CREATE_FOLDER_CAPTION  53316
#define IDS_SELECT_REPLACE_TARGET  53665
#define IDS_INPUT_NAME             53666
#define IDS_INPUT_LOCATION         53667
#define IDS_NOT_A_FILE_NAME        53668
#define IDS_EDIT_COMMAND_DISABLED  53669
#define IDS_LEVELS_EQUAL           54410
