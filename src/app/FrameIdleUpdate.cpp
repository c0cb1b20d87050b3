/*
 * Keeps the frame's menu items and bar buttons in step with what can run now. One table expands
 * into the map of ids and the kinds of element each appears in; the other lists the steps of a
 * pass: enable by a command's probe, let a range command set its own ids, or set a check mark.
 * RunIdleUpdate walks the steps in order, storing states in the WTL update object, and finally has
 * it refresh the child windows. An id must be in the map to be updated, because WTL passes over
 * states set for ids it does not find there.
 */
#include "app/FrameIdleUpdate.h"

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "resources/CommandIds.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"

#include <map>
#include <vector>

namespace fvt {

namespace {

constexpr WORD M = WTL::UPDUI_MENUPOPUP;
// The child-window flag lets UIUpdateChildWindows reach the matching controls at the end of a
// pass; entries with the menu flag alone take effect when their popup is about to open.
constexpr WORD MC = WTL::UPDUI_MENUPOPUP | WTL::UPDUI_CHILDWINDOW;

// Runs of consecutive ids with one kind, in map order.
struct CMapRun
{
    WORD first;
    // Included in the run, so a single id has first equal to last.
    WORD last;
    WORD kinds;
};

// A run takes in every number between its ends, so the table depends on the numeric order of the
// command ids: renumbering them, or placing a new id inside a run, changes the map without any
// edit here.
constexpr CMapRun kMapRuns[] = {
    {ID_SKIP_EMPTY_FOLDER, ID_SKIP_EMPTY_FOLDER, M},
    {ID_OPEN_PARENT, ID_OPEN_PARENT, MC},
    {ID_EDIT_CUT, ID_EDIT_CUT, M},
    {ID_EDIT_COPY, ID_EDIT_COPY, M},
    {ID_COPY_AS_ORIGINAL, ID_COPY_AS_RESIZED, M},
    {ID_EDIT_PASTE, ID_EDIT_PASTE, M},
    {ID_EDIT_PASTE_LINK, ID_EDIT_PASTE_LINK, M},
    {ID_DELETE, ID_DELETE, M},
    {ID_DELETE_FOLDER, ID_DELETE_FOLDER, M},
    {ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, M},
    {ID_DESELECT_ALL, ID_DESELECT_ALL, M},
    {ID_ROTATE_90, ID_ROTATE_270, M},
    {ID_EXPLORER, ID_EXPLORER, M},
    {ID_SHELL_OPEN, ID_SHELL_OPEN, M},
    {ID_AS_WALLPAPER, ID_AS_WALLPAPER, M},
    {ID_VIEW_INFO, ID_SHOW_LOUPE, MC},
    {ID_LOUPE_RATE_IN, ID_LOUPE_SIZE_900, M},
    {ID_VIEW_SCROLL_BAR, ID_VIEW_SCROLL_BAR, M},
    {ID_RATE_FIT, ID_DEC_MARGIN_CX, M},
    {ID_FULLSCREEN, ID_FULLSCREEN, MC},
    {ID_TOPMOST, ID_SORT_RANDOM, M},
    {ID_PAGE_UP, ID_PAGE_DOWN, MC},
    {ID_SCROLL_UP, ID_SCROLL_DOWN, M},
    {ID_SCROLL_LEFT, ID_SCROLL_RIGHT, M},
    {ID_FRAME_UP, ID_FRAME_DOWN, M},
    {ID_ZOOM_IN, ID_ZOOM_OUT, M},
    {ID_ADD_FAVORITE, ID_OPEN_FOLDER_LINK_TARGET, M},
    {ID_PLAY, ID_STOP, M},
    {ID_LOOP, ID_AUTO_SKIP, MC},
    {ID_SLIDESHOW_TIME_0, ID_TRANSITION_RIPPLE_FADE, M},
    {ID_OPEN_LINK_TARGET, ID_OPEN_LINK_TARGET, M},
    {ID_AS_FIRST, ID_AS_FIRST, M},
    {ID_KEEP_SEARCH_TEXT, ID_REGEX_SEARCH, M},
    {ID_CREATE_FOLDER, ID_CREATE_FOLDER, M},
    {ID_RENAME, ID_RENAME, M},
};

std::vector<WTL::CUpdateUIEntry> BuildMap()
{
    std::vector<WTL::CUpdateUIEntry> map;
    for (const CMapRun& run : kMapRuns) {
        // The counter is wider than WORD on purpose of the <= test: a WORD would wrap from 65535
        // to 0 and never pass a last id of 65535.
        for (UINT id = run.first; id <= run.last; ++id)
            map.push_back({static_cast<WORD>(id), run.kinds});
    }
    return map;
}

// Where a check mark comes from.
enum class Mark
{
    SkipEmptyFolder,
    ShowInfo,
    ShowScrollBar,
    FullScreen,
    TopMost,
    KeepSearchText,
    RegexSearch,
};

enum class StepKind
{
    Probe,  // enable id by the probe of slot
    ProbeId,  // enable id by the probe of the command only the id runs
    Range,  // the range command class of first id sets its ids
    Mark,   // check id by mark
};

struct CIdleStep
{
    StepKind kind;
    UINT id;
    // Read according to kind: a CommandSlot for Probe, a Mark cast to a number for Mark, and an
    // unread 0 for the others.
    size_t slotOrMark;
};

constexpr CIdleStep Probe(UINT id, CommandSlot slot)
{
    return {StepKind::Probe, id, slot};
}
constexpr CIdleStep ProbeId(UINT id)
{
    return {StepKind::ProbeId, id, 0};
}
// The id serves as the key by which the router finds the range class; the class itself decides
// which ids it updates, so the step carries no last id.
constexpr CIdleStep Range(UINT firstId)
{
    return {StepKind::Range, firstId, 0};
}
// A scoped enumeration does not convert by itself, so the mark is cast to fit the shared field;
// RunIdleUpdate casts it back before calling IsMarked.
constexpr CIdleStep Check(UINT id, Mark mark)
{
    return {StepKind::Mark, id, static_cast<size_t>(mark)};
}

// The pass in its order; the three rotations share one probe.
constexpr CIdleStep kIdleSteps[] = {
    Check(ID_SKIP_EMPTY_FOLDER, Mark::SkipEmptyFolder),
    Probe(ID_OPEN_PARENT, kOpenParentSlot),
    Probe(ID_EDIT_CUT, kCutSlot),
    Probe(ID_EDIT_COPY, kCopySlot),
    Probe(ID_COPY_AS_ORIGINAL, kCopyAsOriginalSlot),
    Probe(ID_COPY_AS_RESIZED, kCopyAsResizedSlot),
    Probe(ID_EDIT_PASTE, kPasteSlot),
    Probe(ID_EDIT_PASTE_LINK, kPasteLinkSlot),
    Probe(ID_DELETE, kDeleteSlot),
    Probe(ID_DELETE_FOLDER, kDeleteFolderSlot),
    Probe(ID_EDIT_SELECT_ALL, kSelectAllSlot),
    Probe(ID_DESELECT_ALL, kDeselectAllSlot),
    Probe(ID_EXPLORER, kExplorerSlot),
    Probe(ID_SHELL_OPEN, kShellOpenSlot),
    Probe(ID_AS_WALLPAPER, kAsWallpaperSlot),
    Probe(ID_ROTATE_90, kRotate90Slot),
    Probe(ID_ROTATE_180, kRotate90Slot),
    Probe(ID_ROTATE_270, kRotate90Slot),
    Check(ID_VIEW_INFO, Mark::ShowInfo),
    Range(ID_SHOW_LOUPE),
    Probe(ID_LOUPE_RATE_IN, kLoupeRateInSlot),
    Probe(ID_LOUPE_RATE_OUT, kLoupeRateOutSlot),
    Probe(ID_LOUPE_SIZE_IN, kLoupeSizeInSlot),
    Probe(ID_LOUPE_SIZE_OUT, kLoupeSizeOutSlot),
    Range(ID_LOUPE_RATE_1_10),
    Range(ID_LOUPE_SIZE_100),
    Check(ID_VIEW_SCROLL_BAR, Mark::ShowScrollBar),
    Range(ID_RATE_FIT),
    Range(ID_MODE_NORMAL),
    Range(ID_RATIO_MEDIAN),
    Range(ID_SET_ROWS_01),
    Probe(ID_INC_MARGIN_CX, kIncMarginSlot),
    Probe(ID_DEC_MARGIN_CX, kDecMarginSlot),
    Check(ID_FULLSCREEN, Mark::FullScreen),
    Check(ID_TOPMOST, Mark::TopMost),
    Range(ID_FILTER_NONE),
    Range(ID_CC_BALANCE),
    Range(ID_INVERT_NONE),
    Range(ID_SPOTLIGHT),
    Range(ID_SORT_FNAME),
    Probe(ID_PAGE_UP, kPageUpSlot),
    Probe(ID_PAGE_DOWN, kPageDownSlot),
    Probe(ID_SCROLL_UP, kScrollUpSlot),
    Probe(ID_SCROLL_DOWN, kScrollDownSlot),
    Probe(ID_SCROLL_LEFT, kScrollLeftSlot),
    Probe(ID_SCROLL_RIGHT, kScrollRightSlot),
    Probe(ID_FRAME_UP, kFrameUpSlot),
    Probe(ID_FRAME_DOWN, kFrameDownSlot),
    Probe(ID_ZOOM_IN, kZoomInSlot),
    Probe(ID_ZOOM_OUT, kZoomOutSlot),
    Probe(ID_ADD_FAVORITE, kAddFavoriteSlot),
    Probe(ID_ADD_FAVORITE_FOLDER, kAddFavoriteFolderSlot),
    Probe(ID_OPEN_FOLDER_LINK_TARGET, kOpenFolderLinkTargetSlot),
    Range(ID_PLAY),
    Range(ID_LOOP),
    Range(ID_SLIDESHOW_TIME_0),
    Range(ID_TRANSITION_TIME_100),
    Range(ID_TRANSITION_NONE),
    Check(ID_KEEP_SEARCH_TEXT, Mark::KeepSearchText),
    Check(ID_REGEX_SEARCH, Mark::RegexSearch),
    Probe(ID_AS_FIRST, kAsFirstSlot),
    Probe(ID_OPEN_LINK_TARGET, kOpenLinkTargetSlot),
    Probe(ID_CREATE_FOLDER, kCreateFolderSlot),
    Probe(ID_RENAME, kRenameSlot),
};

bool IsMarked(Mark mark, const CSetting& setting, bool fullScreen)
{
    switch (mark) {
    case Mark::SkipEmptyFolder:
        return setting.UI.SkipEmptyFolder;
    case Mark::ShowInfo:
        return setting.Layout.ShowInfo;
    case Mark::ShowScrollBar:
        return setting.Layout.ShowScrollBar;
    // The one mark that comes from the caller, as the frame's present state rather than a setting.
    case Mark::FullScreen:
        return fullScreen;
    case Mark::TopMost:
        return setting.MainFrame.TopMost;
    case Mark::KeepSearchText:
        return setting.Search.KeepText;
    case Mark::RegexSearch:
        // The flag has the opposite sense: when set, the search text is escaped and matched
        // literally, so the item is checked while the bit is clear.
        return !(setting.InitialPath.SearchFilter.GetFlags() & SearchTextFlags::ESCAPE_REGEX);
    }
    // Reached only by a number that names no mark.
    return false;
}

}  // namespace

std::span<const WTL::CUpdateUIEntry> GetMainFrameUIMap()
{
    // Static because the returned span only points at the vector's entries; they are built on the
    // first call and must outlive every user of the span.
    static const std::vector<WTL::CUpdateUIEntry> map = BuildMap();
    return map;
}

// Without a router the probed items are disabled and the range items keep their last state, while
// the check marks are still brought up to date.
void RunIdleUpdate(WTL::CUpdateUIBase& ui, ICommandRouter* router, const CSetting& setting, bool fullScreen)
{
    // A slot that several ids share is probed once a pass.
    std::map<size_t, bool> probes;
    for (const CIdleStep& step : kIdleSteps) {
        switch (step.kind) {
        case StepKind::Probe: {
            // Added is true only for the first id of a slot. ID_ROTATE_90 stores the answer under
            // slot 22, and ID_ROTATE_180 and ID_ROTATE_270 then find it there without a second
            // probe.
            auto [found, added] = probes.try_emplace(step.slotOrMark, false);
            // Without a router the false put in above stands. The map lives for one pass, so the
            // next pass asks the commands again.
            if (added && router)
                found->second = router->ProbeSlot(step.slotOrMark);
            ui.UIEnable(static_cast<int>(step.id), found->second);
            break;
        }
        case StepKind::ProbeId:
            ui.UIEnable(static_cast<int>(step.id), router && router->Probe(step.id));
            break;
        case StepKind::Range:
            if (router)
                router->UpdateRangeUI(step.id, ui);
            break;
        case StepKind::Mark:
            ui.UISetCheck(static_cast<int>(step.id), IsMarked(static_cast<Mark>(step.slotOrMark), setting, fullScreen));
            break;
        }
    }
    // Comes after all steps, so that the bars' buttons receive the states of this pass and not
    // those of the one before.
    ui.UIUpdateChildWindows();
}

}  // namespace fvt
