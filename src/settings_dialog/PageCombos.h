#pragma once

#include "settings/SettingFields.h"
#include "uikit/bound_controls/BoundValueCombo.h"
#include "uikit/bound_controls/SettingAccessor.h"
#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <limits>

// Binds a number combo of a settings page to its field, bounded by the range
// its section record declares, fills its list of suggestions with fill(combo)
// and shows the field.
template <class TCombo, class TFill>
void BindNumberCombo(TCombo& combo, HWND window, typename TCombo::Record* record, typename TCombo::Accessor accessor,
                     const CSettingRange<typename TCombo::Value>& range, TFill&& fill)
{
    combo.SetRange(range);
    combo.Bind(window, record, accessor);
    fill(window);
    combo.ShowValue();
}

// The same for the field Member, bounded by the range its record declares
// for it.
template <auto Member, class TCombo, class TFill>
void BindFieldCombo(TCombo& combo, HWND window, typename TCombo::Record* record, TFill&& fill)
{
    BindNumberCombo(combo, window, record, FieldAccessor<Member>(), RangeOf<Member>(), fill);
}

// The same without bounds beyond the field's type.
template <class TCombo, class TFill>
void BindNumberCombo(TCombo& combo, HWND window, typename TCombo::Record* record, typename TCombo::Accessor accessor,
                     TFill&& fill)
{
    using Value = typename TCombo::Value;
    const CSettingRange<Value> whole{std::numeric_limits<Value>::min(), std::numeric_limits<Value>::max()};
    BindNumberCombo(combo, window, record, accessor, whole, fill);
}
