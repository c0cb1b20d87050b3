#include "settings/NamedValueLists.h"

#include "foundation/ErrorGuard.h"

#include <memory>

namespace {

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
    lists->bkType.AddRange(0, 13, 331);
    lists->customButtonType.AddRange(0, 2, 234);
    lists->dragAction.AddRange(0, 4, 191);
    lists->frameType.AddRange(0, 3, 219);
    lists->loupePos.AddRange(0, 5, 258);
    lists->loupeShape.AddRange(0, 2, 256);
    lists->pushActionKind.AddRange(0, 4, 195);
    lists->selectType.AddRange(0, 2, 222);
    lists->sortType.AddRange(0, 11, 242);
    lists->tagBkType.AddRange(1, 1, 326);
    lists->wheelAction.AddRange(0, 14, 202);
    lists->loupeWheelAction.AddRange(6, 8, 208);
    lists->zoomDirection.AddRange(0, 4, 53572);
    Lists() = std::move(lists);
}

void FreeLists()
{
    Lists().reset();
}

}  // namespace

const CNamedValueLists& GetNamedValueLists()
{
    if (!Lists())
        ThrowInternalError(L"GetNamedValueLists before start-up");
    return *Lists();
}

const CGlobalsStep kSettingsGlobals = {&BuildLists, &FreeLists};
