/*
 * Supplies the fixed column tables that CSimpleListView inserts when it subclasses a list and
 * counts when it writes cells, one specialization for each record type. Each table is a
 * function-local static, built on the first call and shared by the lists of that type.
 */
#include "resources/strings/settings_dialog.h"
#include "settings/Accel.h"
#include "settings/SearchText.h"
#include "settings_dialog/SimpleListView.h"

namespace {

constexpr UINT kColumnMask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;

LVCOLUMNW Column(UINT textId, int width)
{
    LVCOLUMNW column{};
    column.mask = kColumnMask;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    // The pointer field carries a string resource id, not an address, so it must not be read as
    // text.
    column.pszText = reinterpret_cast<wchar_t*>(static_cast<UINT_PTR>(textId));
    return column;
}

}  // namespace

template <>
const CSimpleListColumn& GetListColumns<CAccels>()
{
    static const LVCOLUMNW columns[] = {Column(IDS_COLUMN_KEY, 100), Column(IDS_COLUMN_FUNCTION, 240),
                                        Column(IDS_COLUMN_DESCRIPTION, 0)};
    static const CSimpleListColumn table{3, columns};
    return table;
}

template <>
const CSimpleListColumn& GetListColumns<fvt::CSearchTexts>()
{
    static const LVCOLUMNW columns[] = {Column(IDS_COLUMN_NAME, 180), Column(IDS_COLUMN_NOT, 32),
                                        Column(IDS_COLUMN_PATTERN, 0)};
    static const CSimpleListColumn table{3, columns};
    return table;
}
