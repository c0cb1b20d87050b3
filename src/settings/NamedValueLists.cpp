#include "settings/NamedValueLists.h"

#include "foundation/ErrorGuard.h"

#include <memory>

namespace {

// The texts of style 0 and of the four style bits.
constexpr UINT kNormalStyleId = 53363;
constexpr UINT kFirstStyleBitId = 53364;
constexpr DWORD kStyleBitCount = 4;

std::unique_ptr<CNamedValueLists>& Lists()
{
    static std::unique_ptr<CNamedValueLists> lists;
    return lists;
}

// Each list: first value, count, string id of the first value's text.
void BuildLists()
{
    auto lists = std::make_unique<CNamedValueLists>();
    lists->autoHideCursorType.AddRange(0, 3, 253);
    lists->autoScrollSpeedType.AddRange(0, 3, 239);
    lists->bkType.AddRange(0, 13, 331);
    lists->customButtonType.AddRange(0, 2, 234);
    lists->dragAction.AddRange(0, 4, 191);
    for (DWORD style = 0; style < 4; ++style)
        lists->fontStyle.AddStyle(style);
    lists->frameType.AddRange(0, 3, 219);
    lists->loupePos.AddRange(0, 5, 258);
    lists->loupeShape.AddRange(0, 2, 256);
    lists->pushActionKind.AddRange(0, 4, 195);
    lists->selectType.AddRange(0, 2, 222);
    lists->sortType.AddRange(0, 11, 242);
    lists->tagBkType.AddRange(1, 1, 326);
    lists->wheelAction.AddRange(0, 14, 202);
    lists->contextMenuWheelAction.AddRange(6, 8, 208);
    lists->zoomDirection.AddRange(0, 4, 53572);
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
        SetResourceString(part, kFirstStyleBitId + bit);
        name += name.empty() ? part : L" " + part;
    }
    if (style == 0)
        SetResourceString(name, kNormalStyleId);
    push_back(std::make_shared<CNamedDword>(std::move(name), style));
}

const CNamedValueLists& GetNamedValueLists()
{
    if (!Lists())
        ThrowInternalError(L"GetNamedValueLists before start-up");
    return *Lists();
}

const CGlobalsStep kSettingsGlobals = {&BuildLists, &FreeLists};
