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
            {616, &fvt::MakeCommandOpenData},  // 4 fvt::CCommandOpenData
            {57601, &fvt::MakeCommandFileOpen},  // 5 fvt::CCommandFileOpen
            {617, &fvt::MakeCommandOpenNext},  // 6 fvt::CCommandOpenNext (false, +1)
            {618, &fvt::MakeCommandOpenPrevious},  // 7 fvt::CCommandOpenNext (false, -1)
            {619, &fvt::MakeCommandSkipPrevious},  // 8 fvt::CCommandOpenNext (true, -1)
            {797, &fvt::MakeCommandOpenParent},  // 9 fvt::CCommandOpenParent
            {620, &fvt::MakeSlotCommand<fvt::CCommandSkipEmptyFolder>},  // 10 fvt::CCommandSkipEmptyFolder
            {57635, &fvt::MakeSlotCommand<fvt::CCommandCutCopy, true>},  // 11 fvt::CCommandCutCopy (cut: true)
            {57634, &fvt::MakeSlotCommand<fvt::CCommandCutCopy, false>},  // 12 fvt::CCommandCutCopy (cut: false)
            {621, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, 621>},  // 13 fvt::CCommandCopyAs (621)
            {622, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, 622>},  // 14 fvt::CCommandCopyAs (622)
            {623, &fvt::MakeSlotCommand<fvt::CCommandCopyAs, 623>},  // 15 fvt::CCommandCopyAs (623)
            {57637, &fvt::MakeSlotCommand<fvt::CCommandPaste, false>},  // 16 fvt::CCommandPaste (0)
            {57638, &fvt::MakeSlotCommand<fvt::CCommandPaste, true>},  // 17 fvt::CCommandPaste (1)
            {53278, &fvt::MakeSlotCommand<fvt::CCommandDelete, false>},  // 18 fvt::CCommandDelete (0)
            {624, &fvt::MakeSlotCommand<fvt::CCommandDelete, true>},  // 19 fvt::CCommandDelete (1)
            {57642, &fvt::MakeSlotCommand<fvt::CCommandSelectAll>},  // 20 fvt::CCommandSelectAll
            {799, &fvt::MakeSlotCommand<fvt::CCommandDeselectAll>},  // 21 fvt::CCommandDeselectAll
            {625, &fvt::MakeSlotCommand<fvt::CCommandRotate, 6>},  // 22 fvt::CCommandRotate (6)
            {627, &fvt::MakeSlotCommand<fvt::CCommandRotate, 8>},  // 23 fvt::CCommandRotate (8)
            {626, &fvt::MakeSlotCommand<fvt::CCommandRotate, 3>},  // 24 fvt::CCommandRotate (3)
            {53275, &fvt::MakeCommandSettingGeneral},    // 25 fvt::CCommandSetting (0)
            {721, &fvt::MakeCommandSettingDesign},       // 26 fvt::CCommandSetting (163)
            {722, &fvt::MakeCommandSettingSlideshow},    // 27 fvt::CCommandSetting (168)
            {719, &fvt::MakeSlotCommand<fvt::CCommandAddMargin, 1>},    // 28 fvt::CCommandAddMargin (+1)
            {720, &fvt::MakeSlotCommand<fvt::CCommandAddMargin, -1>},   // 29 fvt::CCommandAddMargin (-1)
            {53276, &fvt::MakeSlotCommand<fvt::CCommandReload>},  // 30 fvt::CCommandReload
            {804, &fvt::MakeSlotCommand<fvt::CCommandExplorer, false>},  // 31 fvt::CCommandExplorer (0)
            {805, &fvt::MakeSlotCommand<fvt::CCommandExplorer, true>},  // 32 fvt::CCommandExplorer (1)
            {0, &fvt::MakeCommandBack},  // 33 fvt::CCommandBackForward (back), the address bar
            {0, &fvt::MakeCommandForward},  // 34 fvt::CCommandBackForward (forward), the address bar
            {0, &fvt::MakeCommandBack},  // 35 fvt::CCommandBackForward (back), the mouse's extra buttons
            {0, &fvt::MakeCommandScrollToFirst},  // 36 fvt::CCommandScrollTo (0, 0x50, true), the slideshow loop
            {0, &fvt::MakeSlotCommand<fvt::CCommandPage, 17>},          // 37 fvt::CCommandPage (17)
            {0, &fvt::MakeSlotCommand<fvt::CCommandPage, 16>},          // 38 fvt::CCommandPage (16), the slideshow step
            {747, &fvt::MakeSlotCommand<fvt::CCommandPage, 1>},         // 39 fvt::CCommandPage (1)
            {748, &fvt::MakeSlotCommand<fvt::CCommandPage, 0>},         // 40 fvt::CCommandPage (0)
            {57712, &fvt::MakeSlotCommand<fvt::CCommandScroll, 0>},     // 41 fvt::CCommandScroll (0)
            {57713, &fvt::MakeSlotCommand<fvt::CCommandScroll, 2>},     // 42 fvt::CCommandScroll (2)
            {57718, &fvt::MakeSlotCommand<fvt::CCommandScroll, 3>},     // 43 fvt::CCommandScroll (3)
            {57719, &fvt::MakeSlotCommand<fvt::CCommandScroll, 1>},     // 44 fvt::CCommandScroll (1)
            {0, &fvt::MakeCommandAutoScroll},  // 45 fvt::CCommandAutoScroll, the slideshow tick
            {749, &fvt::MakeSlotCommand<fvt::CCommandFrame, 1>},        // 46 fvt::CCommandFrame (1)
            {750, &fvt::MakeSlotCommand<fvt::CCommandFrame, 0>},        // 47 fvt::CCommandFrame (0)
            {629, &fvt::MakeSlotCommand<fvt::CCommandLoupe, 0>},        // 48 fvt::CCommandLoupe (0)
            {0, &fvt::MakeSlotCommand<fvt::CCommandLoupe, 2>},          // 49 fvt::CCommandLoupe (2), the play panel
            {630, &fvt::MakeSlotCommand<fvt::CCommandLoupeRateInOut, false>},  // 50 fvt::CCommandLoupeRateInOut (0)
            {631, &fvt::MakeSlotCommand<fvt::CCommandLoupeRateInOut, true>},   // 51 fvt::CCommandLoupeRateInOut (1)
            {653, &fvt::MakeSlotCommand<fvt::CCommandLoupeSizeInOut, false>},  // 52 fvt::CCommandLoupeSizeInOut (0)
            {654, &fvt::MakeSlotCommand<fvt::CCommandLoupeSizeInOut, true>},   // 53 fvt::CCommandLoupeSizeInOut (1)
            {751, &fvt::MakeSlotCommand<fvt::CCommandZooming>},         // 54 fvt::CCommandZooming
            {53280, &fvt::MakeSlotCommand<fvt::CCommandZoom, 0>},       // 55 fvt::CCommandZoom (0)
            {53281, &fvt::MakeSlotCommand<fvt::CCommandZoom, 1>},       // 56 fvt::CCommandZoom (1)
            {0, &fvt::MakeCommandBookmarkMenu},  // 57 fvt::CCommandBookmarkMenu, the bookmark menu's opening
            {752, &fvt::MakeSlotCommand<fvt::CCommandExplorerBookmark>},  // 58 fvt::CCommandExplorerBookmark
            {753, &fvt::MakeSlotCommand<fvt::CCommandAddFavorite, false>},  // 59 fvt::CCommandAddFavorite (0)
            {754, &fvt::MakeSlotCommand<fvt::CCommandAddFavorite, true>},   // 60 fvt::CCommandAddFavorite (1)
            {803, &fvt::MakeCommandOpenLinkTarget},  // 61 fvt::CCommandOpenLinkTarget (0)
            {755, &fvt::MakeCommandOpenFolderLinkTarget},  // 62 fvt::CCommandOpenLinkTarget (1)
            {756, &fvt::MakeSlotCommand<fvt::CCommandExplorerFavorite>},  // 63 fvt::CCommandExplorerFavorite
            {757, &fvt::MakeCommandPlay},  // 64 fvt::CCommandPlay
            {758, &fvt::MakeCommandStop},  // 65 fvt::CCommandStop
            {759, &fvt::MakeCommandLoop},  // 66 fvt::CCommandLoop
            {760, &fvt::MakeCommandAutoSkip},  // 67 fvt::CCommandAutoSkip
            {0, nullptr},      // 68 stays empty
            {0, &fvt::MakeSlotCommand<CCommandOpenUrl>},  // 69 CCommandOpenUrl, run by the address ids below
            {0, &fvt::MakeSlotCommand<fvt::CCommandMainViewMenu>},    // 70 fvt::CCommandMainViewMenu, the main view
            {0, &fvt::MakeSlotCommand<fvt::CCommandSearchMenu>},      // 71 fvt::CCommandSearchMenu, the address bar
            {0, &fvt::MakeSlotCommand<fvt::CCommandPlayMenu>},        // 72 fvt::CCommandPlayMenu, the play panel
            {0, &fvt::MakeSlotCommand<fvt::CCommandFolderViewMenu>},  // 73 fvt::CCommandFolderViewMenu, the folder view
            {800, &fvt::MakeSlotCommand<fvt::CCommandAsFirst>},         // 74 fvt::CCommandAsFirst
            {801, &fvt::MakeSlotCommand<fvt::CCommandAsRatio>},         // 75 fvt::CCommandAsRatio
            {802, &fvt::MakeSlotCommand<fvt::CCommandAsWallpaper>},  // 76 fvt::CCommandAsWallpaper
            {672, &fvt::MakeSlotCommand<fvt::CCommandRate, ::RateType::FIT>},   // 77 fvt::CCommandRate (fit, 1.0)
            {673, &fvt::MakeSlotCommand<fvt::CCommandRate, ::RateType::FULL>},  // 78 fvt::CCommandRate (full, 1.0)
            {53279, &fvt::MakeSlotCommand<fvt::CCommandShellOpen>},  // 79 fvt::CCommandShellOpen
            {53274, &fvt::MakeSlotCommand<fvt::CCommandCreateFile, true>},  // 80 fvt::CCommandCreateFile (folder: true)
            {53277, &fvt::MakeSlotCommand<fvt::CCommandRename>},  // 81 fvt::CCommandRename
            {793, &fvt::MakeSlotCommand<fvt::CCommandCustomButton>},  // 82 fvt::CCommandCustomButton
            {0, &fvt::MakeSlotCommand<CCommandClearClipboard>},  // 83 CCommandClearClipboard (the frame's window at run time), Esc
        },
        {
            {632, 652, &fvt::CCommandLoupeRate::Create},  // fvt::CCommandLoupeRate: loupe rate step id - 632
            {655, 671, &fvt::CCommandLoupeSize::Create},  // fvt::CCommandLoupeSize: loupe size step id - 655
            {674, 694, &fvt::CCommandRate::Create},       // fvt::CCommandRate: mode 2, zoom step id - 674
            {695, 698, &fvt::CCommandOpenMode::Create},   // fvt::CCommandOpenMode: (open, from right) by id - 695
            {699, 708, &fvt::CCommandRatio::Create},      // fvt::CCommandRatio: ratio kind id - 699
            {709, 718, &fvt::CCommandRows::Create},       // fvt::CCommandRows: rows id - 708
            {724, 726, &fvt::MakeCommandFilter},  // fvt::CCommandFilter: filter kind id - 724
            {727, 730, &fvt::MakeCommandCc},  // fvt::CCommandCc: filter bit 256, 4, 8, 16
            {731, 734, &fvt::MakeCommandInvert},  // fvt::CCommandInvert: filter bits 0, 32, 64, 96
            {735, 735, &fvt::MakeCommandSceneFilter},  // fvt::CCommandSceneFilter: filter bit 128
            {736, 746, &fvt::CCommandSort::Create},  // fvt::CCommandSort: sort type id - 736
            {761, 769, &fvt::CCommandSlideshowTime::Create},  // fvt::CCommandSlideshowTime: the period of id - 761
            {770, 783, &fvt::CCommandTransitionTime::Create},  // fvt::CCommandTransitionTime: the time of id - 770
            {784, 792, &fvt::CCommandTransition::Create},  // fvt::CCommandTransition: transition kind id - 784
            {20000, 29999, &fvt::CCommandBookmark::Create},  // fvt::CCommandBookmark: the id itself
            {30000, 30999, &fvt::MakeCommandFileFilter},  // fvt::CCommandFileFilter: file-type group id - 30000
        },
        {
            {53268, 69, 134},  // "Open homepage": the first web address
            {53269, 69, 135},  // "Open usage": the second web address
        },
        {628, 798, 723, 53272, 806, 807, 57664, 57665},
        {
            {629, &fvt::CCommandLoupe::UpdateUI},
            {632, &fvt::CCommandLoupeRate::UpdateUI},
            {655, &fvt::CCommandLoupeSize::UpdateUI},
            {672, &fvt::CCommandRate::UpdateUI},
            {695, &fvt::CCommandOpenMode::UpdateUI},
            {699, &fvt::CCommandRatio::UpdateUI},
            {709, &fvt::CCommandRows::UpdateUI},
            {724, &fvt::CCommandFilter::UpdateUI},
            {727, &fvt::CCommandCc::UpdateUI},
            {731, &fvt::CCommandInvert::UpdateUI},
            {735, &fvt::CCommandSceneFilter::UpdateUI},
            {736, &fvt::CCommandSort::UpdateUI},
            {757, &fvt::CCommandPlay::UpdateUI},
            {759, &fvt::CCommandLoop::UpdateUI},
            {761, &fvt::CCommandSlideshowTime::UpdateUI},
            {770, &fvt::CCommandTransitionTime::UpdateUI},
            {784, &fvt::CCommandTransition::UpdateUI},
        },
    };
    return layout;
}
