/*
 * Ties a row of number combos to single fields of one CMargin, one letter of a string choosing the
 * field for each combo. MarginField turns the letter into an accessor, and BindMarginCombos then
 * binds the combo, sets its range, fills in the suggestions and shows the value last, once all of
 * that is in place.
 */
#include "settings_dialog/MarginCombos.h"

#include "uikit/bound_controls/ComboUtil.h"

#include <algorithm>
#include <cstring>

namespace {

// The suggested numbers of every margin combo.
constexpr int kListFirst = 0;
constexpr int kListLast = 24;

using MarginAccessor = CSettingAccessor<CMargin, LONG>;

// The field a letter of "TLRBXY" names, in either case; false for another letter.
bool MarginField(char letter, MarginAccessor& accessor)
{
    switch (letter) {
    case 'T':
    case 't':
        accessor = FieldAccessor<&CMargin::top>();
        return true;
    case 'L':
    case 'l':
        accessor = FieldAccessor<&CMargin::left>();
        return true;
    case 'R':
    case 'r':
        accessor = FieldAccessor<&CMargin::right>();
        return true;
    case 'B':
    case 'b':
        accessor = FieldAccessor<&CMargin::bottom>();
        return true;
    case 'X':
    case 'x':
        accessor = FieldAccessor<&CMargin::cx>();
        return true;
    case 'Y':
    case 'y':
        accessor = FieldAccessor<&CMargin::cy>();
        return true;
    default:
        return false;
    }
}

}  // namespace

void BindMarginCombos(HWND dialog, std::span<MarginCombo> combos, int firstId, CMargin& margin, const char* letters,
                      const std::shared_ptr<CEventListener>& listener)
{
    // The shorter of the two sets the count, so neither the span nor the string is read past its
    // end: six combos with "TL" visit only the first two. letters must not be null.
    const size_t count = std::min(combos.size(), std::strlen(letters));
    for (size_t i = 0; i < count; ++i) {
        MarginAccessor accessor{};
        if (!MarginField(letters[i], accessor))
            continue;
        MarginCombo& combo = combos[i];
        // The id follows the position in the string, skipped letters included: with firstId 100
        // and "T?B" the ids 100 and 102 are bound.
        combo.Bind(::GetDlgItem(dialog, firstId + static_cast<int>(i)), &margin, accessor);
        combo.SetRange(CMargin::kRange);
        FillComboRange(combo, kListFirst, kListLast, 1, 0);
        if (listener)
            combo.m_changed.Add(listener);
        combo.ShowValue();
    }
}
