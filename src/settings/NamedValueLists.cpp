/*
 * Builds the value-to-text lists of the enumerated settings and hands them out read-only.
 * BuildLists fills a fresh object and publishes it as its last step, so GetNamedValueLists finds
 * either nothing or the complete lists. FreeLists drops the object again, after which
 * GetNamedValueLists throws just as it does before the build.
 */
#include "settings/NamedValueLists.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/settings.h"

#include <memory>

namespace {

// The texts of style 0 and of the four style bits.
constexpr DWORD kStyleBitCount = 4;

// The function-local static is constructed on the first call, so the pointer exists whichever
// function here runs first.
std::unique_ptr<CNamedValueLists>& Lists()
{
    static std::unique_ptr<CNamedValueLists> lists;
    return lists;
}

// Each list: first value, count, string id of the first value's text.
void BuildLists()
{
    auto lists = std::make_unique<CNamedValueLists>();
    lists->autoHideCursorType.AddRange(0, 3, IDS_HIDE_CURSOR_NEVER);
    lists->autoScrollSpeedType.AddRange(0, 3, IDS_SCROLL_SPEED_SLIDESHOW_TIME);
    lists->bkType.AddRange(0, 13, IDS_BACKGROUND_NONE);
    lists->customButtonType.AddRange(0, 2, IDS_CUSTOM_BUTTON_NONE);
    lists->dragAction.AddRange(0, 4, IDS_DRAG_ACTION_NONE);
    for (DWORD style = 0; style < 4; ++style)
        lists->fontStyle.AddStyle(style);
    lists->frameType.AddRange(0, 3, IDS_FRAME_NONE);
    lists->loupePos.AddRange(0, 5, IDS_LOUPE_POS_CENTER);
    lists->loupeShape.AddRange(0, 2, IDS_LOUPE_SHAPE_CIRCLE);
    lists->pushActionKind.AddRange(0, 4, IDS_PUSH_ACTION_NONE);
    lists->selectType.AddRange(0, 2, IDS_SELECT_LIGHT_WHITE);
    lists->sortType.AddRange(0, 11, IDS_SORT_FILENAME);
    lists->tagBkType.AddRange(1, 1, IDS_TAG_BACK_VELVET);
    lists->wheelAction.AddRange(0, 14, IDS_WHEEL_LINE_SCROLL);
    // Begins at value 6 and so covers values 6 to 13, the tail of the 14 wheel actions above.
    lists->contextMenuWheelAction.AddRange(6, 8, IDS_WHEEL_ZOOM);
    lists->zoomDirection.AddRange(0, 4, IDS_ZOOM_DIRECTION_UP);
    Lists() = std::move(lists);
}

void FreeLists()
{
    Lists().reset();
}

}  // namespace

void CFontStyles::AddStyle(DWORD style)
{
    std::wstring name;
    for (DWORD bit = 0; bit < kStyleBitCount; ++bit) {
        if (!(style & (1u << bit)))
            continue;
        std::wstring part;
        // The string ids must follow the bit order from IDS_FONT_BOLD on: style 3 has bits 0 and 1
        // set and loads the first two.
        SetResourceString(part, IDS_FONT_BOLD + bit);
        name += name.empty() ? part : L" " + part;
    }
    if (style == 0)
        SetResourceString(name, IDS_FONT_NORMAL);
    push_back(std::make_shared<CNamedDword>(std::move(name), style));
}

const CNamedValueLists& GetNamedValueLists()
{
    if (!Lists())
        ThrowInternalError(L"GetNamedValueLists before start-up");
    return *Lists();
}

const CGlobalsStep kSettingsGlobals = {&BuildLists, &FreeLists};
