#pragma once

#include "foundation/EventListener.h"
#include "settings/Margin.h"
#include "uikit/bound_controls/BoundValueCombo.h"

#include <windows.h>

#include <memory>
#include <span>

using MarginCombo = CComboBoxLONG<CMargin>;

// Binds combos with consecutive ids from firstId: the n-th takes the field
// of margin that the n-th letter of "TLRBXY" names (T top, L left, R right,
// B bottom, X cx, Y cy, in either case; another letter leaves its combo
// unbound), offers 0 to 24 and shows its value. listener, when given,
// hears every change.
void BindMarginCombos(HWND dialog, std::span<MarginCombo> combos, int firstId, CMargin& margin, const char* letters,
                      const std::shared_ptr<CEventListener>& listener);
