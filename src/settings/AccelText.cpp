/*
 * Turns shortcut keys into display text and orders a key list for a table with key, menu path and
 * description columns. Sort and Find share IsOrderedBefore, so the position from Find means
 * something only while the list is sorted by the same column and direction. Sort, Find and
 * GetCellText need list entries that are set, not null.
 */
#include "settings/Accel.h"
#include "settings/KeyNames.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {

constexpr int kColumnKey = 0;
constexpr int kColumnMenuPath = 1;
constexpr int kColumnDescription = 2;

std::wstring KeyName(const CAccel& accel)
{
    // Without FVIRTKEY the key is a character code and is shown as that character; 0 gives no
    // text.
    if (!(accel.fVirt & FVIRTKEY))
        return accel.key ? std::wstring(1, static_cast<wchar_t>(accel.key)) : std::wstring();
    for (const auto& name : GetKeyNames()) {
        // An entry with an empty name is passed over, so such a key gets its text from
        // KeyCodeToName.
        if (name->m_value == accel.key && !name->m_name.empty())
            return name->m_name;
    }
    return KeyCodeToName(accel.key);
}

// Strict order of a column; false both ways for a column without order.
bool IsOrderedBefore(int column, bool descending, const CAccel& a, const CAccel& b)
{
    if (column != kColumnKey && column != kColumnMenuPath)
        return false;
    // Descending order swaps the operands instead of negating the result, so equal keys still
    // compare false both ways, as std::sort requires.
    const CAccel& first = descending ? b : a;
    const CAccel& second = descending ? a : b;
    // The menu path column is ordered by m_index, not by the path text. In the key column both
    // indexes are 0, so the modifiers decide and then the key code.
    const UINT64 firstIndex = column == kColumnMenuPath ? first.m_index : 0;
    const UINT64 secondIndex = column == kColumnMenuPath ? second.m_index : 0;
    return std::make_tuple(firstIndex, first.GetModifierIndex(), first.key) <
           std::make_tuple(secondIndex, second.GetModifierIndex(), second.key);
}

}  // namespace

std::wstring CAccel::GetKeyText() const
{
    std::wstring text;
    if (fVirt & FCONTROL)
        text += L"Ctrl+";
    if (fVirt & FALT)
        text += L"Alt+";
    if (fVirt & FSHIFT)
        text += L"Shift+";
    return text + KeyName(*this);
}

std::wstring CAccels::GetCellText(size_t row, int column) const
{
    if (row >= size())
        throw std::out_of_range("invalid vector subscript");
    const CAccel& accel = *(*this)[row];
    switch (column) {
    case kColumnKey:
        return accel.GetKeyText();
    case kColumnMenuPath:
        return accel.m_menuPath;
    case kColumnDescription:
        return accel.m_description;
    default:
        return L"Unknown column";
    }
}

void CAccels::Sort(int column, bool descending)
{
    if (column != kColumnKey && column != kColumnMenuPath)
        return;
    std::sort(begin(), end(), [&](const CAccelPtr& a, const CAccelPtr& b) {
        return IsOrderedBefore(column, descending, *a, *b);
    });
}

size_t CAccels::Find(int column, bool descending, const CAccel& accel) const
{
    if (column != kColumnKey && column != kColumnMenuPath)
        return 0;
    // Gives the first entry not ordered before accel, or size() when there is none; accel itself
    // need not be in the list.
    const auto found = std::lower_bound(begin(), end(), accel, [&](const CAccelPtr& a, const CAccel& b) {
        return IsOrderedBefore(column, descending, *a, b);
    });
    return static_cast<size_t>(found - begin());
}
