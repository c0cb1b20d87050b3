#pragma once

#include <cstddef>

namespace fvt {

// The command table's slots, in the order the table makes their commands;
// the value is the slot's number. The table (commands) lists one entry per
// slot in this order, and the frame, the panels and the views run a slot by
// its name through the router.
enum CommandSlot : size_t {
    kInitSlot,                  // the start-up command, run once by the run function
    kInitFrameSlot,             // run while the frame's window is created
    kQuitSlot,                  // run when the frame's window is destroyed
    kInitOpenSlot,              // the first open, when the frame is first shown
    kOpenDataSlot,              // ID_OPEN_DROPPED; probed by the drop targets
    kFileOpenSlot,              // ID_FILE_OPEN
    kOpenNextSlot,              // ID_OPEN_NEXT; the slideshow's skip to the next folder
    kOpenPrevSlot,              // ID_OPEN_PREV
    kSkipPrevSlot,              // ID_SKIP_PREV
    kOpenParentSlot,            // ID_OPEN_PARENT
    kSkipEmptyFolderSlot,       // ID_SKIP_EMPTY_FOLDER
    kCutSlot,                   // ID_EDIT_CUT
    kCopySlot,                  // ID_EDIT_COPY
    kCopyAsOriginalSlot,        // ID_COPY_AS_ORIGINAL
    kCopyAsResizedSlot,         // ID_COPY_AS_RESIZED
    kCopyAsSnapshotSlot,        // ID_COPY_AS_SNAPSHOT
    kPasteSlot,                 // ID_EDIT_PASTE
    kPasteLinkSlot,             // ID_EDIT_PASTE_LINK
    kDeleteSlot,                // ID_DELETE
    kDeleteFolderSlot,          // ID_DELETE_FOLDER
    kSelectAllSlot,             // ID_EDIT_SELECT_ALL
    kDeselectAllSlot,           // ID_DESELECT_ALL
    kRotate90Slot,              // ID_ROTATE_90; probed for all three turns
    kRotate270Slot,             // ID_ROTATE_270
    kRotate180Slot,             // ID_ROTATE_180
    kSettingSlot,               // ID_SETTING
    kSettingDesignSlot,         // ID_SETTING_DESIGN
    kSettingSlideshowSlot,      // ID_SETTING_SLIDESHOW
    kIncMarginSlot,             // ID_INC_MARGIN_CX
    kDecMarginSlot,             // ID_DEC_MARGIN_CX
    kReloadSlot,                // ID_RELOAD
    kExplorerSlot,              // ID_EXPLORER
    kExplorerFolderSlot,        // ID_EXPLORER_FOLDER
    kBackSlot,                  // the address bar's Back button
    kForwardSlot,               // the address bar's Forward button
    kBackForwardSlot,           // the mouse's extra buttons, back or forward
    kScrollToFirstSlot,         // the slideshow's start over in loop mode
    kPrevPageSlot,              // a page back as the slideshow steps; nothing runs it
    kNextPageSlot,              // the slideshow's step
    kPageUpSlot,                // ID_PAGE_UP
    kPageDownSlot,              // ID_PAGE_DOWN
    kScrollUpSlot,              // ID_SCROLL_UP
    kScrollDownSlot,            // ID_SCROLL_DOWN
    kScrollLeftSlot,            // ID_SCROLL_LEFT
    kScrollRightSlot,           // ID_SCROLL_RIGHT
    kAutoScrollSlot,            // the slideshow's tick
    kFrameUpSlot,               // ID_FRAME_UP
    kFrameDownSlot,             // ID_FRAME_DOWN
    kShowLoupeSlot,             // ID_SHOW_LOUPE
    kLoupeSettingsSlot,         // the play panel's loupe button, right-clicked
    kLoupeRateInSlot,           // ID_LOUPE_RATE_IN
    kLoupeRateOutSlot,          // ID_LOUPE_RATE_OUT
    kLoupeSizeInSlot,           // ID_LOUPE_SIZE_IN
    kLoupeSizeOutSlot,          // ID_LOUPE_SIZE_OUT
    kZoomingSlot,               // ID_ZOOMING
    kZoomInSlot,                // ID_ZOOM_IN
    kZoomOutSlot,               // ID_ZOOM_OUT
    kBookmarkMenuSlot,          // the bookmark menu about to open
    kExplorerBookmarkSlot,      // ID_EXPLORER_BOOKMARK
    kAddFavoriteSlot,           // ID_ADD_FAVORITE
    kAddFavoriteFolderSlot,     // ID_ADD_FAVORITE_FOLDER
    kOpenLinkTargetSlot,        // ID_OPEN_LINK_TARGET
    kOpenFolderLinkTargetSlot,  // ID_OPEN_FOLDER_LINK_TARGET
    kExplorerFavoriteSlot,      // ID_EXPLORER_FAVORITE
    kPlaySlot,                  // ID_PLAY
    kStopSlot,                  // ID_STOP; the slideshow's end
    kLoopSlot,                  // ID_LOOP
    kAutoSkipSlot,              // ID_AUTO_SKIP
    kUnusedSlot,                // stays empty
    kOpenUrlSlot,               // ID_OPEN_HOMEPAGE and ID_OPEN_USAGE
    kMainViewMenuSlot,          // the main view's context menu
    kSearchMenuSlot,            // the address bar's search-menu button
    kPlayMenuSlot,              // the play panel's menu button
    kFolderViewMenuSlot,        // the folder view's context menu
    kAsFirstSlot,               // ID_AS_FIRST
    kAsRatioSlot,               // ID_AS_RATIO
    kAsWallpaperSlot,           // ID_AS_WALLPAPER
    kRateFitSlot,               // ID_RATE_FIT
    kRateFullSlot,              // ID_RATE_FULL
    kShellOpenSlot,             // ID_SHELL_OPEN
    kCreateFolderSlot,          // ID_CREATE_FOLDER
    kRenameSlot,                // ID_RENAME
    kCustomButtonSlot,          // ID_CUSTOM_BUTTON
    kClearClipboardSlot,        // the Esc key
    kCommandSlotCount
};

}  // namespace fvt
