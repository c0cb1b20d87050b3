#pragma once

// The ids of Dialogs.rc: the program's own dialogs and their controls. A
// control is named after its dialog, since windows.h takes names such as
// IDC_HELP; the message box buttons keep IDOK to IDCONTINUE.

// The message dialog; its buttons are the standard IDOK to IDCONTINUE.
#define IDD_MESSAGE 53252
#define IDC_DIALOG_ICON 53283

// About.
#define IDD_ABOUT 53250
#define IDC_ABOUT_VERSION 53284
#define IDC_ABOUT_LEGAL 53285

// The name of a new file or folder.
#define IDD_CREATE_FILE 53253
#define IDC_CREATE_FILE_NAME 53317

// The archive password prompt.
#define IDD_PASSWORD 173
#define IDC_PASSWORD_PATH 53328
#define IDC_PASSWORD_HIDE 53330
#define IDC_PASSWORD_TEXT 53329

// The bookmark editor.
#define IDD_BOOKMARK 157
#define IDC_BOOKMARK_EDITING 53321
#define IDC_BOOKMARK_NAME 53322
#define IDC_BOOKMARK_SET_FIRST_OF_FOLDER 53326
#define IDC_BOOKMARK_TARGET 53323
#define IDC_BOOKMARK_NOTE 53324
#define IDC_BOOKMARK_DELETE 53325

// The address bar; it makes its controls itself.
#define IDD_ADDRESS_BAR 148

// The play panel; it makes its controls itself.
#define IDD_PLAY_PANEL 140

// The loading dialog.
#define IDD_LOADING 147
#define IDC_LOADING_TIP 394
#define IDC_LOADING_PROGRESS 395
#define IDC_LOADING_STATUS 396

// The custom ratio.
#define IDD_CUSTOM_RATIO 149
#define IDC_RATIO_HORIZONTAL 406
#define IDC_RATIO_VERTICAL 407
#define IDC_RATIO_POSITION 408

// The wipe: a combo box and a track bar per number.
#define IDD_WIPE 155
#define IDC_WIPE_POWER 433
#define IDC_WIPE_POWER_BAR 434
#define IDC_WIPE_START 435
#define IDC_WIPE_START_BAR 436
#define IDC_WIPE_INVERT_ON_BACK 437
#define IDC_WIPE_INVERT_ON_RIGHT 438
#define IDC_WIPE_CYCLIC 439
#define IDC_WIPE_STEP 440
#define IDC_WIPE_STEP_BAR 441

// The loupe: a combo box and a track bar per number.
#define IDD_LOUPE 156
#define IDC_LOUPE_RATE 442
#define IDC_LOUPE_RATE_BAR 443
#define IDC_LOUPE_SHAPE 444
#define IDC_LOUPE_POSITION 445
#define IDC_LOUPE_INVERT_POSITION 446
#define IDC_LOUPE_FORCE_INSIDE 447
#define IDC_LOUPE_MARGIN 448
#define IDC_LOUPE_MARGIN_BAR 449
#define IDC_LOUPE_WIDTH 450
#define IDC_LOUPE_WIDTH_BAR 451
#define IDC_LOUPE_USE_HEIGHT 452
#define IDC_LOUPE_HEIGHT 453
#define IDC_LOUPE_HEIGHT_BAR 454
#define IDC_LOUPE_LINE_WIDTH 455
#define IDC_LOUPE_LINE_WIDTH_BAR 456
#define IDC_LOUPE_LINE_COLOR 457
#define IDC_LOUPE_POWER 458
#define IDC_LOUPE_POWER_BAR 459
