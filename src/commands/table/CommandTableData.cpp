#include "commands/table/CommandTable.h"
#include "resources/strings/foundation.h"

#include "commands/open/CommandBackForward.h"
#include "commands/open/CommandFileOpen.h"
#include "commands/sort_filter/CommandFilter.h"
#include "commands/slideshow/CommandAutoScroll.h"
#include "commands/menus/CommandAddFavorite.h"
#include "commands/menus/CommandBookmark.h"
#include "commands/menus/CommandMenus.h"
#include "commands/edit/CommandClearClipboard.h"
#include "commands/edit/CommandCopyAs.h"
#include "commands/edit/CommandCreateFile.h"
#include "commands/edit/CommandCutCopy.h"
#include "commands/edit/CommandDelete.h"
#include "commands/file/CommandExplorer.h"
#include "commands/edit/CommandPaste.h"
#include "commands/file/CommandShellOpen.h"
#include "commands/startup/CommandInit.h"
#include "commands/startup/CommandInitOpen.h"
#include "commands/view/CommandLoupe.h"
#include "commands/open/CommandOpenData.h"
#include "commands/open/CommandOpenLinkTarget.h"
#include "commands/open/CommandOpenNext.h"
#include "commands/open/CommandOpenParent.h"
#include "commands/view/CommandPageScroll.h"
#include "commands/startup/CommandQuit.h"
#include "commands/view/CommandRatio.h"
#include "commands/open/CommandReload.h"
#include "commands/edit/CommandRotate.h"
#include "commands/view/CommandRows.h"
#include "commands/sort_filter/CommandSceneFilter.h"
#include "commands/slideshow/CommandSlideshow.h"
#include "commands/open/CommandScrollTo.h"
#include "commands/edit/CommandSelect.h"
#include "commands/file/CommandSetting.h"
#include "commands/sort_filter/CommandSort.h"
#include "commands/view/CommandZoom.h"
#include "commands/table/SlotFactory.h"
#include "resources/CommandIds.h"

// The slots in the order of fvt::CommandSlot, each with the id that runs it
// and the factory that makes its command (the comment names the class and
// its arguments where the factory does not). kUnusedSlot stays empty.
const CommandTableLayout& GetProgramCommandTable()
{
    static const CommandTableLayout layout{
        {
            {0, &fvt::MakeCommandInit},  // kInitSlot: CCommandInit, run once by the run function
            {0, &fvt::MakeCommandInitFrame},  // kInitFrameSlot: CCommandInitFrame
            {0, &fvt::MakeCommandQuit},  // kQuitSlot: CCommandQuit (skip saving: true)
            {0, &fvt::MakeCommandInitOpen},  // kInitOpenSlot: CCommandInitOpen (keep sort type: true)
            {ID_OPEN_DROPPED, &fvt::MakeCommandOpenData},  // kOpenDataSlot: CCommandOpenData
            {ID_FILE_OPEN, &fvt::MakeCommandFileOpen},  // kFileOpenSlot: CCommandFileOpen
            {ID_OPEN_NEXT, &fvt::MakeCommandOpenNext},  // kOpenNextSlot: CCommandOpenNext (false, +1)
            {ID_OPEN_PREV, &fvt::MakeCommandOpenPrevious},  // kOpenPrevSlot: CCommandOpenNext (false, -1)
            {ID_SKIP_PREV, &fvt::MakeCommandSkipPrevious},  // kSkipPrevSlot: CCommandOpenNext (true, -1)
            {ID_OPEN_PARENT, &fvt::MakeCommandOpenParent},  // kOpenParentSlot: CCommandOpenParent
            {ID_SKIP_EMPTY_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandSkipEmptyFolder>},  // kSkipEmptyFolderSlot
            {ID_EDIT_CUT, &fvt::MakeSlotCommand<fvt::CCommandCutCopy, true>},  // kCutSlot
            {ID_EDIT_COPY, &fvt::MakeSlotCommand<fvt::CCommandCutCopy, false>},  // kCopySlot
            // kCopyAsOriginalSlot, kCopyAsResizedSlot, kCopyAsSnapshotSlot
            {ID_COPY_AS_ORIGINAL, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, ID_COPY_AS_ORIGINAL>},
            {ID_COPY_AS_RESIZED, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, ID_COPY_AS_RESIZED>},
            {ID_COPY_AS_SNAPSHOT, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, ID_COPY_AS_SNAPSHOT>},
            {ID_EDIT_PASTE, &fvt::MakeSlotCommand<fvt::CCommandPaste, false>},  // kPasteSlot
            {ID_EDIT_PASTE_LINK, &fvt::MakeSlotCommand<fvt::CCommandPaste, true>},  // kPasteLinkSlot
            {ID_DELETE, &fvt::MakeSlotCommand<fvt::CCommandDelete, false>},  // kDeleteSlot
            {ID_DELETE_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandDelete, true>},  // kDeleteFolderSlot
            {ID_EDIT_SELECT_ALL, &fvt::MakeSlotCommand<fvt::CCommandSelectAll>},  // kSelectAllSlot
            {ID_DESELECT_ALL, &fvt::MakeSlotCommand<fvt::CCommandDeselectAll>},  // kDeselectAllSlot
            {ID_ROTATE_90, &fvt::MakeSlotCommand<fvt::CCommandRotate, 6>},  // kRotate90Slot
            {ID_ROTATE_270, &fvt::MakeSlotCommand<fvt::CCommandRotate, 8>},  // kRotate270Slot
            {ID_ROTATE_180, &fvt::MakeSlotCommand<fvt::CCommandRotate, 3>},  // kRotate180Slot
            {ID_SETTING, &fvt::MakeCommandSettingGeneral},  // kSettingSlot: CCommandSetting (0)
            {ID_SETTING_DESIGN, &fvt::MakeCommandSettingDesign},  // kSettingDesignSlot: CCommandSetting (163)
            {ID_SETTING_SLIDESHOW, &fvt::MakeCommandSettingSlideshow},  // kSettingSlideshowSlot: CCommandSetting (168)
            {ID_INC_MARGIN_CX, &fvt::MakeSlotCommand<fvt::CCommandAddMargin, 1>},  // kIncMarginSlot
            {ID_DEC_MARGIN_CX, &fvt::MakeSlotCommand<fvt::CCommandAddMargin, -1>},  // kDecMarginSlot
            {ID_RELOAD, &fvt::MakeSlotCommand<fvt::CCommandReload>},  // kReloadSlot
            {ID_EXPLORER, &fvt::MakeSlotCommand<fvt::CCommandExplorer, false>},  // kExplorerSlot
            {ID_EXPLORER_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandExplorer, true>},  // kExplorerFolderSlot
            {0, &fvt::MakeCommandBack},  // kBackSlot: CCommandBackForward (back), the address bar
            {0, &fvt::MakeCommandForward},  // kForwardSlot: CCommandBackForward (forward), the address bar
            {0, &fvt::MakeCommandBack},  // kBackForwardSlot: CCommandBackForward (back), the mouse's extra buttons
            {0, &fvt::MakeCommandScrollToFirst},  // kScrollToFirstSlot: CCommandScrollTo (0, 0x50, true)
            {0, &fvt::MakeSlotCommand<fvt::CCommandPage, 17>},  // kPrevPageSlot
            {0, &fvt::MakeSlotCommand<fvt::CCommandPage, 16>},  // kNextPageSlot: the slideshow step
            {ID_PAGE_UP, &fvt::MakeSlotCommand<fvt::CCommandPage, 1>},  // kPageUpSlot
            {ID_PAGE_DOWN, &fvt::MakeSlotCommand<fvt::CCommandPage, 0>},  // kPageDownSlot
            {ID_SCROLL_UP, &fvt::MakeSlotCommand<fvt::CCommandScroll, 0>},  // kScrollUpSlot
            {ID_SCROLL_DOWN, &fvt::MakeSlotCommand<fvt::CCommandScroll, 2>},  // kScrollDownSlot
            {ID_SCROLL_LEFT, &fvt::MakeSlotCommand<fvt::CCommandScroll, 3>},  // kScrollLeftSlot
            {ID_SCROLL_RIGHT, &fvt::MakeSlotCommand<fvt::CCommandScroll, 1>},  // kScrollRightSlot
            {0, &fvt::MakeCommandAutoScroll},  // kAutoScrollSlot: CCommandAutoScroll, the slideshow tick
            {ID_FRAME_UP, &fvt::MakeSlotCommand<fvt::CCommandFrame, 1>},  // kFrameUpSlot
            {ID_FRAME_DOWN, &fvt::MakeSlotCommand<fvt::CCommandFrame, 0>},  // kFrameDownSlot
            {ID_SHOW_LOUPE, &fvt::MakeSlotCommand<fvt::CCommandLoupe, 0>},  // kShowLoupeSlot
            {0, &fvt::MakeSlotCommand<fvt::CCommandLoupe, 2>},  // kLoupeSettingsSlot: the play panel
            {ID_LOUPE_RATE_IN, &fvt::MakeSlotCommand<fvt::CCommandLoupeRateInOut, false>},  // kLoupeRateInSlot
            {ID_LOUPE_RATE_OUT, &fvt::MakeSlotCommand<fvt::CCommandLoupeRateInOut, true>},  // kLoupeRateOutSlot
            {ID_LOUPE_SIZE_IN, &fvt::MakeSlotCommand<fvt::CCommandLoupeSizeInOut, false>},  // kLoupeSizeInSlot
            {ID_LOUPE_SIZE_OUT, &fvt::MakeSlotCommand<fvt::CCommandLoupeSizeInOut, true>},  // kLoupeSizeOutSlot
            {ID_ZOOMING, &fvt::MakeSlotCommand<fvt::CCommandZooming>},  // kZoomingSlot
            {ID_ZOOM_IN, &fvt::MakeSlotCommand<fvt::CCommandZoom, 0>},  // kZoomInSlot
            {ID_ZOOM_OUT, &fvt::MakeSlotCommand<fvt::CCommandZoom, 1>},  // kZoomOutSlot
            {0, &fvt::MakeCommandBookmarkMenu},  // kBookmarkMenuSlot: CCommandBookmarkMenu
            {ID_EXPLORER_BOOKMARK, &fvt::MakeSlotCommand<fvt::CCommandExplorerBookmark>},  // kExplorerBookmarkSlot
            {ID_ADD_FAVORITE, &fvt::MakeSlotCommand<fvt::CCommandAddFavorite, false>},  // kAddFavoriteSlot
            {ID_ADD_FAVORITE_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandAddFavorite, true>},  // kAddFavoriteFolderSlot
            {ID_OPEN_LINK_TARGET, &fvt::MakeCommandOpenLinkTarget},  // kOpenLinkTargetSlot
            {ID_OPEN_FOLDER_LINK_TARGET, &fvt::MakeCommandOpenFolderLinkTarget},  // kOpenFolderLinkTargetSlot
            {ID_EXPLORER_FAVORITE, &fvt::MakeSlotCommand<fvt::CCommandExplorerFavorite>},  // kExplorerFavoriteSlot
            {ID_PLAY, &fvt::MakeCommandPlay},  // kPlaySlot: CCommandPlay
            {ID_STOP, &fvt::MakeCommandStop},  // kStopSlot: CCommandStop
            {ID_LOOP, &fvt::MakeCommandLoop},  // kLoopSlot: CCommandLoop
            {ID_AUTO_SKIP, &fvt::MakeCommandAutoSkip},  // kAutoSkipSlot: CCommandAutoSkip
            {0, nullptr},  // kUnusedSlot
            {0, &fvt::MakeSlotCommand<CCommandOpenUrl>},  // kOpenUrlSlot: run by the address ids below
            {0, &fvt::MakeSlotCommand<fvt::CCommandMainViewMenu>},  // kMainViewMenuSlot: the main view
            {0, &fvt::MakeSlotCommand<fvt::CCommandSearchMenu>},  // kSearchMenuSlot: the address bar
            {0, &fvt::MakeSlotCommand<fvt::CCommandPlayMenu>},  // kPlayMenuSlot: the play panel
            {0, &fvt::MakeSlotCommand<fvt::CCommandFolderViewMenu>},  // kFolderViewMenuSlot: the folder view
            {ID_AS_FIRST, &fvt::MakeSlotCommand<fvt::CCommandAsFirst>},  // kAsFirstSlot
            {ID_AS_RATIO, &fvt::MakeSlotCommand<fvt::CCommandAsRatio>},  // kAsRatioSlot
            {ID_AS_WALLPAPER, &fvt::MakeSlotCommand<fvt::CCommandAsWallpaper>},  // kAsWallpaperSlot
            {ID_RATE_FIT, &fvt::MakeSlotCommand<fvt::CCommandRate, ::RateType::FIT>},  // kRateFitSlot
            {ID_RATE_FULL, &fvt::MakeSlotCommand<fvt::CCommandRate, ::RateType::FULL>},  // kRateFullSlot
            {ID_SHELL_OPEN, &fvt::MakeSlotCommand<fvt::CCommandShellOpen>},  // kShellOpenSlot
            {ID_CREATE_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandCreateFile, true>},  // kCreateFolderSlot
            {ID_RENAME, &fvt::MakeSlotCommand<fvt::CCommandRename>},  // kRenameSlot
            {ID_CUSTOM_BUTTON, &fvt::MakeSlotCommand<fvt::CCommandCustomButton>},  // kCustomButtonSlot
            {0, &fvt::MakeSlotCommand<CCommandClearClipboard>},  // kClearClipboardSlot: Esc
        },
        {
            {ID_LOUPE_RATE_1_10, ID_LOUPE_RATE_10_1, &fvt::CCommandLoupeRate::Create},  // the loupe rate step of the id
            {ID_LOUPE_SIZE_100, ID_LOUPE_SIZE_900, &fvt::CCommandLoupeSize::Create},  // the loupe size step of the id
            {ID_RATE_1_10, ID_RATE_10_1, &fvt::CCommandRate::Create},  // mode 2, the zoom step of the id
            {ID_MODE_NORMAL, ID_MODE_OPEN_RIGHT, &fvt::CCommandOpenMode::Create},  // (open, from right) by the id
            {ID_RATIO_MEDIAN, ID_RATIO_9X16, &fvt::CCommandRatio::Create},  // the ratio kind of the id
            {ID_SET_ROWS_01, ID_SET_ROWS_10, &fvt::CCommandRows::Create},  // the rows of the id
            {ID_FILTER_NONE, ID_FILTER_MOSAIC, &fvt::MakeCommandFilter},  // CCommandFilter: the filter kind
            {ID_CC_BALANCE, ID_CC_INVERT, &fvt::MakeCommandCc},  // CCommandCc: filter bit 256, 4, 8, 16
            {ID_INVERT_NONE, ID_INVERT_XY, &fvt::MakeCommandInvert},  // CCommandInvert: filter bits 0, 32, 64, 96
            {ID_SPOTLIGHT, ID_SPOTLIGHT, &fvt::MakeCommandSceneFilter},  // CCommandSceneFilter: filter bit 128
            {ID_SORT_FNAME, ID_SORT_RANDOM, &fvt::CCommandSort::Create},  // the sort type of the id
            {ID_SLIDESHOW_TIME_0, ID_SLIDESHOW_TIME_300000, &fvt::CCommandSlideshowTime::Create},  // the period
            {ID_TRANSITION_TIME_100, ID_TRANSITION_TIME_5000, &fvt::CCommandTransitionTime::Create},  // the time
            {ID_TRANSITION_NONE, ID_TRANSITION_RIPPLE_FADE, &fvt::CCommandTransition::Create},  // the kind
            {ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST, &fvt::CCommandBookmark::Create},  // the id itself
            {ID_FILE_FILTER_FIRST, ID_FILE_FILTER_LAST, &fvt::MakeCommandFileFilter},  // CCommandFileFilter
        },
        {
            {ID_OPEN_HOMEPAGE, fvt::kOpenUrlSlot, IDS_HOMEPAGE_ADDRESS},
            {ID_OPEN_USAGE, fvt::kOpenUrlSlot, IDS_USAGE_ADDRESS},
        },
        {ID_VIEW_INFO, ID_VIEW_SCROLL_BAR, ID_TOPMOST, ID_FULLSCREEN, ID_KEEP_SEARCH_TEXT, ID_REGEX_SEARCH,
         ID_APP_ABOUT, ID_APP_EXIT},
        {
            {ID_SHOW_LOUPE, &fvt::CCommandLoupe::UpdateUI},
            {ID_LOUPE_RATE_1_10, &fvt::CCommandLoupeRate::UpdateUI},
            {ID_LOUPE_SIZE_100, &fvt::CCommandLoupeSize::UpdateUI},
            {ID_RATE_FIT, &fvt::CCommandRate::UpdateUI},
            {ID_MODE_NORMAL, &fvt::CCommandOpenMode::UpdateUI},
            {ID_RATIO_MEDIAN, &fvt::CCommandRatio::UpdateUI},
            {ID_SET_ROWS_01, &fvt::CCommandRows::UpdateUI},
            {ID_FILTER_NONE, &fvt::CCommandFilter::UpdateUI},
            {ID_CC_BALANCE, &fvt::CCommandCc::UpdateUI},
            {ID_INVERT_NONE, &fvt::CCommandInvert::UpdateUI},
            {ID_SPOTLIGHT, &fvt::CCommandSceneFilter::UpdateUI},
            {ID_SORT_FNAME, &fvt::CCommandSort::UpdateUI},
            {ID_PLAY, &fvt::CCommandPlay::UpdateUI},
            {ID_LOOP, &fvt::CCommandLoop::UpdateUI},
            {ID_SLIDESHOW_TIME_0, &fvt::CCommandSlideshowTime::UpdateUI},
            {ID_TRANSITION_TIME_100, &fvt::CCommandTransitionTime::UpdateUI},
            {ID_TRANSITION_NONE, &fvt::CCommandTransition::UpdateUI},
        },
    };
    return layout;
}
