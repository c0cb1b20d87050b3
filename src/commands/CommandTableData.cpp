#include "commands/CommandTable.h"

#include "commands/CommandBackForward.h"
#include "commands/CommandFileOpen.h"
#include "commands/CommandFilter.h"
#include "commands/CommandAutoScroll.h"
#include "commands/CommandAddFavorite.h"
#include "commands/CommandBookmark.h"
#include "commands/CommandMenus.h"
#include "commands/CommandClearClipboard.h"
#include "commands/CommandCopyAs.h"
#include "commands/CommandCreateFile.h"
#include "commands/CommandCutCopy.h"
#include "commands/CommandDelete.h"
#include "commands/CommandExplorer.h"
#include "commands/CommandPaste.h"
#include "commands/CommandShellOpen.h"
#include "commands/CommandInit.h"
#include "commands/CommandInitOpen.h"
#include "commands/CommandLoupe.h"
#include "commands/CommandOpenData.h"
#include "commands/CommandOpenLinkTarget.h"
#include "commands/CommandOpenNext.h"
#include "commands/CommandOpenParent.h"
#include "commands/CommandPageScroll.h"
#include "commands/CommandQuit.h"
#include "commands/CommandRatio.h"
#include "commands/CommandReload.h"
#include "commands/CommandRotate.h"
#include "commands/CommandRows.h"
#include "commands/CommandSceneFilter.h"
#include "commands/CommandSlideshow.h"
#include "commands/CommandScrollTo.h"
#include "commands/CommandSelect.h"
#include "commands/CommandSetting.h"
#include "commands/CommandSort.h"
#include "commands/CommandZoom.h"
#include "commands/SlotFactory.h"
#include "resources/CommandIds.h"

// The slots in creation order, each with the id that runs it and, once its
// command exists, the factory that makes it (the class and its constructor
// arguments are in the comment). Slot 68 stays empty.
const CommandTableLayout& GetProgramCommandTable()
{
    static const CommandTableLayout layout{
        {
            {0, &fvt::MakeCommandInit},       // 0 fvt::CCommandInit, run once by the run function
            {0, &fvt::MakeCommandInitFrame},  // 1 fvt::CCommandInitFrame
            {0, &fvt::MakeCommandQuit},       // 2 fvt::CCommandQuit (skip saving: true)
            {0, &fvt::MakeCommandInitOpen},  // 3 fvt::CCommandInitOpen (keep sort type: true)
            {ID_OPEN_DROPPED, &fvt::MakeCommandOpenData},  // 4 fvt::CCommandOpenData
            {ID_FILE_OPEN, &fvt::MakeCommandFileOpen},  // 5 fvt::CCommandFileOpen
            {ID_OPEN_NEXT, &fvt::MakeCommandOpenNext},  // 6 fvt::CCommandOpenNext (false, +1)
            {ID_OPEN_PREV, &fvt::MakeCommandOpenPrevious},  // 7 fvt::CCommandOpenNext (false, -1)
            {ID_SKIP_PREV, &fvt::MakeCommandSkipPrevious},  // 8 fvt::CCommandOpenNext (true, -1)
            {ID_OPEN_PARENT, &fvt::MakeCommandOpenParent},  // 9 fvt::CCommandOpenParent
            {ID_SKIP_EMPTY_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandSkipEmptyFolder>},  // 10 fvt::CCommandSkipEmptyFolder
            {ID_EDIT_CUT, &fvt::MakeSlotCommand<fvt::CCommandCutCopy, true>},  // 11 fvt::CCommandCutCopy (cut: true)
            {ID_EDIT_COPY, &fvt::MakeSlotCommand<fvt::CCommandCutCopy, false>},  // 12 fvt::CCommandCutCopy (cut: false)
            {ID_COPY_AS_ORIGINAL, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, ID_COPY_AS_ORIGINAL>},  // 13 fvt::CCommandCopyAs
            {ID_COPY_AS_RESIZED, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, ID_COPY_AS_RESIZED>},  // 14 fvt::CCommandCopyAs
            {ID_COPY_AS_SNAPSHOT, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, ID_COPY_AS_SNAPSHOT>},  // 15 fvt::CCommandCopyAs
            {ID_EDIT_PASTE, &fvt::MakeSlotCommand<fvt::CCommandPaste, false>},  // 16 fvt::CCommandPaste (0)
            {ID_EDIT_PASTE_LINK, &fvt::MakeSlotCommand<fvt::CCommandPaste, true>},  // 17 fvt::CCommandPaste (1)
            {ID_DELETE, &fvt::MakeSlotCommand<fvt::CCommandDelete, false>},  // 18 fvt::CCommandDelete (0)
            {ID_DELETE_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandDelete, true>},  // 19 fvt::CCommandDelete (1)
            {ID_EDIT_SELECT_ALL, &fvt::MakeSlotCommand<fvt::CCommandSelectAll>},  // 20 fvt::CCommandSelectAll
            {ID_DESELECT_ALL, &fvt::MakeSlotCommand<fvt::CCommandDeselectAll>},  // 21 fvt::CCommandDeselectAll
            {ID_ROTATE_90, &fvt::MakeSlotCommand<fvt::CCommandRotate, 6>},  // 22 fvt::CCommandRotate (6)
            {ID_ROTATE_270, &fvt::MakeSlotCommand<fvt::CCommandRotate, 8>},  // 23 fvt::CCommandRotate (8)
            {ID_ROTATE_180, &fvt::MakeSlotCommand<fvt::CCommandRotate, 3>},  // 24 fvt::CCommandRotate (3)
            {ID_SETTING, &fvt::MakeCommandSettingGeneral},    // 25 fvt::CCommandSetting (0)
            {ID_SETTING_DESIGN, &fvt::MakeCommandSettingDesign},       // 26 fvt::CCommandSetting (163)
            {ID_SETTING_SLIDESHOW, &fvt::MakeCommandSettingSlideshow},    // 27 fvt::CCommandSetting (168)
            {ID_INC_MARGIN_CX, &fvt::MakeSlotCommand<fvt::CCommandAddMargin, 1>},    // 28 fvt::CCommandAddMargin (+1)
            {ID_DEC_MARGIN_CX, &fvt::MakeSlotCommand<fvt::CCommandAddMargin, -1>},   // 29 fvt::CCommandAddMargin (-1)
            {ID_RELOAD, &fvt::MakeSlotCommand<fvt::CCommandReload>},  // 30 fvt::CCommandReload
            {ID_EXPLORER, &fvt::MakeSlotCommand<fvt::CCommandExplorer, false>},  // 31 fvt::CCommandExplorer (0)
            {ID_EXPLORER_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandExplorer, true>},  // 32 fvt::CCommandExplorer (1)
            {0, &fvt::MakeCommandBack},  // 33 fvt::CCommandBackForward (back), the address bar
            {0, &fvt::MakeCommandForward},  // 34 fvt::CCommandBackForward (forward), the address bar
            {0, &fvt::MakeCommandBack},  // 35 fvt::CCommandBackForward (back), the mouse's extra buttons
            {0, &fvt::MakeCommandScrollToFirst},  // 36 fvt::CCommandScrollTo (0, 0x50, true), the slideshow loop
            {0, &fvt::MakeSlotCommand<fvt::CCommandPage, 17>},          // 37 fvt::CCommandPage (17)
            {0, &fvt::MakeSlotCommand<fvt::CCommandPage, 16>},          // 38 fvt::CCommandPage (16), the slideshow step
            {ID_PAGE_UP, &fvt::MakeSlotCommand<fvt::CCommandPage, 1>},         // 39 fvt::CCommandPage (1)
            {ID_PAGE_DOWN, &fvt::MakeSlotCommand<fvt::CCommandPage, 0>},         // 40 fvt::CCommandPage (0)
            {ID_SCROLL_UP, &fvt::MakeSlotCommand<fvt::CCommandScroll, 0>},     // 41 fvt::CCommandScroll (0)
            {ID_SCROLL_DOWN, &fvt::MakeSlotCommand<fvt::CCommandScroll, 2>},     // 42 fvt::CCommandScroll (2)
            {ID_SCROLL_LEFT, &fvt::MakeSlotCommand<fvt::CCommandScroll, 3>},     // 43 fvt::CCommandScroll (3)
            {ID_SCROLL_RIGHT, &fvt::MakeSlotCommand<fvt::CCommandScroll, 1>},     // 44 fvt::CCommandScroll (1)
            {0, &fvt::MakeCommandAutoScroll},  // 45 fvt::CCommandAutoScroll, the slideshow tick
            {ID_FRAME_UP, &fvt::MakeSlotCommand<fvt::CCommandFrame, 1>},        // 46 fvt::CCommandFrame (1)
            {ID_FRAME_DOWN, &fvt::MakeSlotCommand<fvt::CCommandFrame, 0>},        // 47 fvt::CCommandFrame (0)
            {ID_SHOW_LOUPE, &fvt::MakeSlotCommand<fvt::CCommandLoupe, 0>},        // 48 fvt::CCommandLoupe (0)
            {0, &fvt::MakeSlotCommand<fvt::CCommandLoupe, 2>},          // 49 fvt::CCommandLoupe (2), the play panel
            {ID_LOUPE_RATE_IN, &fvt::MakeSlotCommand<fvt::CCommandLoupeRateInOut, false>},  // 50 fvt::CCommandLoupeRateInOut (0)
            {ID_LOUPE_RATE_OUT, &fvt::MakeSlotCommand<fvt::CCommandLoupeRateInOut, true>},   // 51 fvt::CCommandLoupeRateInOut (1)
            {ID_LOUPE_SIZE_IN, &fvt::MakeSlotCommand<fvt::CCommandLoupeSizeInOut, false>},  // 52 fvt::CCommandLoupeSizeInOut (0)
            {ID_LOUPE_SIZE_OUT, &fvt::MakeSlotCommand<fvt::CCommandLoupeSizeInOut, true>},   // 53 fvt::CCommandLoupeSizeInOut (1)
            {ID_ZOOMING, &fvt::MakeSlotCommand<fvt::CCommandZooming>},         // 54 fvt::CCommandZooming
            {ID_ZOOM_IN, &fvt::MakeSlotCommand<fvt::CCommandZoom, 0>},       // 55 fvt::CCommandZoom (0)
            {ID_ZOOM_OUT, &fvt::MakeSlotCommand<fvt::CCommandZoom, 1>},       // 56 fvt::CCommandZoom (1)
            {0, &fvt::MakeCommandBookmarkMenu},  // 57 fvt::CCommandBookmarkMenu, the bookmark menu's opening
            {ID_EXPLORER_BOOKMARK, &fvt::MakeSlotCommand<fvt::CCommandExplorerBookmark>},  // 58 fvt::CCommandExplorerBookmark
            {ID_ADD_FAVORITE, &fvt::MakeSlotCommand<fvt::CCommandAddFavorite, false>},  // 59 fvt::CCommandAddFavorite (0)
            {ID_ADD_FAVORITE_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandAddFavorite, true>},   // 60 fvt::CCommandAddFavorite (1)
            {ID_OPEN_LINK_TARGET, &fvt::MakeCommandOpenLinkTarget},  // 61 fvt::CCommandOpenLinkTarget (0)
            {ID_OPEN_FOLDER_LINK_TARGET, &fvt::MakeCommandOpenFolderLinkTarget},  // 62 fvt::CCommandOpenLinkTarget (1)
            {ID_EXPLORER_FAVORITE, &fvt::MakeSlotCommand<fvt::CCommandExplorerFavorite>},  // 63 fvt::CCommandExplorerFavorite
            {ID_PLAY, &fvt::MakeCommandPlay},  // 64 fvt::CCommandPlay
            {ID_STOP, &fvt::MakeCommandStop},  // 65 fvt::CCommandStop
            {ID_LOOP, &fvt::MakeCommandLoop},  // 66 fvt::CCommandLoop
            {ID_AUTO_SKIP, &fvt::MakeCommandAutoSkip},  // 67 fvt::CCommandAutoSkip
            {0, nullptr},      // 68 stays empty
            {0, &fvt::MakeSlotCommand<CCommandOpenUrl>},  // 69 CCommandOpenUrl, run by the address ids below
            {0, &fvt::MakeSlotCommand<fvt::CCommandMainViewMenu>},    // 70 fvt::CCommandMainViewMenu, the main view
            {0, &fvt::MakeSlotCommand<fvt::CCommandSearchMenu>},      // 71 fvt::CCommandSearchMenu, the address bar
            {0, &fvt::MakeSlotCommand<fvt::CCommandPlayMenu>},        // 72 fvt::CCommandPlayMenu, the play panel
            {0, &fvt::MakeSlotCommand<fvt::CCommandFolderViewMenu>},  // 73 fvt::CCommandFolderViewMenu, the folder view
            {ID_AS_FIRST, &fvt::MakeSlotCommand<fvt::CCommandAsFirst>},         // 74 fvt::CCommandAsFirst
            {ID_AS_RATIO, &fvt::MakeSlotCommand<fvt::CCommandAsRatio>},         // 75 fvt::CCommandAsRatio
            {ID_AS_WALLPAPER, &fvt::MakeSlotCommand<fvt::CCommandAsWallpaper>},  // 76 fvt::CCommandAsWallpaper
            {ID_RATE_FIT, &fvt::MakeSlotCommand<fvt::CCommandRate, ::RateType::FIT>},   // 77 fvt::CCommandRate (fit, 1.0)
            {ID_RATE_FULL, &fvt::MakeSlotCommand<fvt::CCommandRate, ::RateType::FULL>},  // 78 fvt::CCommandRate (full, 1.0)
            {ID_SHELL_OPEN, &fvt::MakeSlotCommand<fvt::CCommandShellOpen>},  // 79 fvt::CCommandShellOpen
            {ID_CREATE_FOLDER, &fvt::MakeSlotCommand<fvt::CCommandCreateFile, true>},  // 80 fvt::CCommandCreateFile (folder: true)
            {ID_RENAME, &fvt::MakeSlotCommand<fvt::CCommandRename>},  // 81 fvt::CCommandRename
            {ID_CUSTOM_BUTTON, &fvt::MakeSlotCommand<fvt::CCommandCustomButton>},  // 82 fvt::CCommandCustomButton
            {0, &fvt::MakeSlotCommand<CCommandClearClipboard>},  // 83 CCommandClearClipboard (the frame's window at run time), Esc
        },
        {
            {ID_LOUPE_RATE_1_10, ID_LOUPE_RATE_10_1, &fvt::CCommandLoupeRate::Create},  // the loupe rate step of the id
            {ID_LOUPE_SIZE_100, ID_LOUPE_SIZE_900, &fvt::CCommandLoupeSize::Create},  // the loupe size step of the id
            {ID_RATE_1_10, ID_RATE_10_1, &fvt::CCommandRate::Create},  // mode 2, the zoom step of the id
            {ID_MODE_NORMAL, ID_MODE_OPEN_RIGHT, &fvt::CCommandOpenMode::Create},  // (open, from right) by the id
            {ID_RATIO_MEDIAN, ID_RATIO_9X16, &fvt::CCommandRatio::Create},  // the ratio kind of the id
            {ID_SET_ROWS_01, ID_SET_ROWS_10, &fvt::CCommandRows::Create},  // the rows of the id
            {ID_FILTER_NONE, ID_FILTER_MOSAIC, &fvt::MakeCommandFilter},  // fvt::CCommandFilter: the filter kind
            {ID_CC_BALANCE, ID_CC_INVERT, &fvt::MakeCommandCc},  // fvt::CCommandCc: filter bit 256, 4, 8, 16
            {ID_INVERT_NONE, ID_INVERT_XY, &fvt::MakeCommandInvert},  // fvt::CCommandInvert: filter bits 0, 32, 64, 96
            {ID_SPOTLIGHT, ID_SPOTLIGHT, &fvt::MakeCommandSceneFilter},  // fvt::CCommandSceneFilter: filter bit 128
            {ID_SORT_FNAME, ID_SORT_RANDOM, &fvt::CCommandSort::Create},  // the sort type of the id
            {ID_SLIDESHOW_TIME_0, ID_SLIDESHOW_TIME_300000, &fvt::CCommandSlideshowTime::Create},  // the period of the id
            {ID_TRANSITION_TIME_100, ID_TRANSITION_TIME_5000, &fvt::CCommandTransitionTime::Create},  // the time of the id
            {ID_TRANSITION_NONE, ID_TRANSITION_RIPPLE_FADE, &fvt::CCommandTransition::Create},  // the transition kind of the id
            {ID_BOOKMARK_FIRST, ID_BOOKMARK_LAST, &fvt::CCommandBookmark::Create},  // the id itself
            {ID_FILE_FILTER_FIRST, ID_FILE_FILTER_LAST, &fvt::MakeCommandFileFilter},  // fvt::CCommandFileFilter: the file-type group
        },
        {
            {ID_OPEN_HOMEPAGE, 69, 134},  // "Open homepage": the first web address
            {ID_OPEN_USAGE, 69, 135},  // "Open usage": the second web address
        },
        {ID_VIEW_INFO, ID_VIEW_SCROLL_BAR, ID_TOPMOST, ID_FULLSCREEN, ID_KEEP_SEARCH_TEXT, ID_REGEX_SEARCH, ID_APP_ABOUT,
         ID_APP_EXIT},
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
