#pragma once

// The ids of Menus.rc.

// Never shown: its item texts are the symbolic names of the commands.
#define IDR_COMMAND_NAMES 143
// The main menu; its item paths and order name the commands in the settings.
#define IDR_MAIN_MENU 144
// The main view's context menu: popup 0 with a selection, 1 without.
#define IDR_VIEW_MENU 138
#define IDR_FOLDER_VIEW_MENU 141
#define IDR_SEARCH_MENU 145
#define IDR_PLAY_MENU 146
