/*
 * Names the numbers of the main view's questions and of its notices about actions that had no
 * effect or reached a limit. Most of them share the block from 40010 on with commands.h and
 * document.h.
 */
#pragma once

// The string ids of view.rc: the main view and its actions.

#define IDS_PIXEL_SUFFIX                176
#define IDS_ROWS_SUFFIX                 216
// The five questions end at 40014; 40015 is IDS_NO_SELECTION in document.h.
#define IDS_CONFIRM_CUT_VISIBLE         40010
#define IDS_CONFIRM_COPY_VISIBLE        40011
#define IDS_CONFIRM_DELETE_VISIBLE      40012
#define IDS_CONFIRM_ROTATE_VISIBLE      40013
#define IDS_CONFIRM_FAVORITE_VISIBLE    40014
#define IDS_FILE_NOT_FOUND_OPEN_FIRST   40021
#define IDS_TARGET_FILE_EMPTY           40022
#define IDS_NO_LAYOUT                   40024
#define IDS_COMMAND_TARGET_NONE         40026
#define IDS_SCROLL_COOL_TIME            40029
#define IDS_ACTION_NO_EFFECT            40030
#define IDS_ACTION_ALREADY_DONE         40031
#define IDS_NO_MORE_IMAGE_ABOVE         40032
#define IDS_NO_MORE_IMAGE_BELOW         40033
#define IDS_NO_MORE_IMAGE_AREA_ABOVE    40036
#define IDS_NO_MORE_IMAGE_AREA_BELOW    40037
#define IDS_NO_MORE_IMAGE_AREA          40042
#define IDS_MAXIMIZE_AT_LIMIT           40043
#define IDS_MINIMIZE_AT_LIMIT           40044
#define IDS_ITEM_NOT_ALLOWED_DRAG_EDIT  53732
