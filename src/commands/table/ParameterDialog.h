#pragma once

#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <windows.h>

#include <utility>

namespace fvt {

// Runs a command's parameter dialog through its runner, owned by the active
// window and in the dialog font, on the working value the caller passes.
// No runner registered answers -1, as a dialog that cannot be created; the
// caller restores its settings unless the answer is IDOK.
template <class TRunner, class TValue, class TChanged>
INT_PTR RunParameterDialog(const TRunner& runner, TValue& working, TChanged&& changed)
{
    if (!runner)
        return -1;
    return runner(::GetActiveWindow(), GetCurrentSetting().Design.DlgFont, working, std::forward<TChanged>(changed));
}

}  // namespace fvt
