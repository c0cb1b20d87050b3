#pragma once

// The ids of Pictures.rc, which the picture generator draws under the same
// ids. A run of pictures is named by its first id; the renderers walk it.

// The program icon, the strip of the common commands' 16-pixel menu icons
// and the toolbar resource naming the command of each picture of the strip.
#define IDI_PROGRAM 137
#define IDB_COMMAND_STRIP 137
#define IDR_COMMAND_TOOLBAR 137
// The resource type of a toolbar.
#define RT_COMMAND_TOOLBAR 241

// The cursor sources of the main view.
#define IDI_CURSOR_HAND 287
#define IDI_CURSOR_GRAB 288
// The caption icons of the frame's bars.
#define IDI_CAPTION_PIN 321
#define IDI_CAPTION_FULL_SCREEN 322
#define IDI_CAPTION_MINIMIZE 323
#define IDI_CAPTION_LEAVE_FULL_SCREEN 324
#define IDI_CAPTION_EXIT 325

// The renderers' backgrounds: information tags, folder tags, the message
// band and the transient popup.
#define IDB_TAG_BACK_INFO 326
#define IDB_TAG_BACK_FOLDER 327
#define IDB_BAND_BACK 328
#define IDB_POPUP_BACK 329
// Eleven background tiles, one per built-in "BkType" from CURTAIN_BEIGE on.
#define IDB_BACKGROUND_FIRST 333
// Selection and focus marks, three pieces each.
#define IDB_SELECT_WHITE_FIRST 344
#define IDB_SELECT_BLUE_FIRST 347
#define IDB_FOCUS_WHITE_FIRST 350
#define IDB_FOCUS_BLUE_FIRST 353
// Frame pieces: the shadow's nine, centre first; the photo frame's eight,
// without a centre.
#define IDB_FRAME_SHADOW_FIRST 356
#define IDB_FRAME_PHOTO_FIRST 365
// The loading animation's nine frames.
#define IDB_LOADING_FIRST 373
#define IDB_LOADING_LAST 381
// The four anchor marks.
#define IDB_ANCHOR_FIRST 388
#define IDB_ANCHOR_LAST 391

// The play panel: the clock, the buttons, the play button's two states two
// ids apart, and the slider's fill, track ends, middle and thumbs. The parent
// and page buttons have the picture of their disabled state at the next id.
#define IDB_PLAY_CLOCK 290
#define IDB_BUTTON_SKIP_PREV 291
#define IDB_BUTTON_OPEN_NEXT 293
#define IDB_BUTTON_OPEN_PARENT 295
#define IDB_BUTTON_LOOP 297
#define IDB_BUTTON_AUTO_SKIP 299
#define IDB_BUTTON_FULL_SCREEN 301
#define IDB_BUTTON_INFO 303
#define IDB_BUTTON_LOUPE 305
#define IDB_PLAY_STOPPED 313
#define IDB_PLAY_PLAYING 315
#define IDB_BUTTON_PAGE_UP 317
#define IDB_BUTTON_PAGE_DOWN 319
#define IDB_TRACK_FILL 382
#define IDB_TRACK_LEFT 383
#define IDB_TRACK_MIDDLE 384
#define IDB_TRACK_RIGHT 385
#define IDB_TRACK_THUMB 386
#define IDB_TRACK_THUMB_FOCUSED 387

// The address bar: back, forward and the menu button, each followed by its
// disabled picture, and the search box's hint icon.
#define IDB_BUTTON_BACK 307
#define IDB_BUTTON_FORWARD 309
#define IDB_BUTTON_MENU 311
#define IDI_SEARCH_HINT 289
