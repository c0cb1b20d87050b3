#pragma once

#include "app/DialogRunners.h"
#include "commands/table/ParameterDialog.h"
#include "settings/FilterSetting.h"

#include <windows.h>

#include <functional>

// What the display-filter commands share; private to the commands.
namespace fvt {

// The Filter section of the current settings.
CFilterSetting& GetFilterSetting();
// The filter listeners rebuild their filters from the Filter section and the
// main view repaints.
void AnnounceFilterChange();
// Stores Flags and announces it.
void StoreFilterFlags(DWORD flags);
// The colour corrections and the spotlight: with switchOn the bits are set,
// otherwise toggled as a whole (cleared only when all of them are set).
DWORD NextToggledFlags(DWORD flags, DWORD kind, bool switchOn);

// A dialog's change callback: its working record becomes the section's.
template <class TRecord>
void StoreFilterRecord(TRecord CFilterSetting::*record, const TRecord& value)
{
    GetFilterSetting().*record = value;
    AnnounceFilterChange();
}

// The parameter dialog of one filter, run after the new Flags was stored and
// announced. Anything but OK, a failure to load or create the dialog
// included, puts the saved Flags and the record as they were back and
// announces that; the failure then travels on.
template <class TRecord>
void RunFilterDialog(const FilterDialogRunner<TRecord>& runner, TRecord CFilterSetting::*record, DWORD savedFlags,
                     const std::function<void(const TRecord&)>& changed)
{
    const TRecord backup = GetFilterSetting().*record;
    const auto restore = [&] {
        CFilterSetting& filter = GetFilterSetting();
        filter.Flags = savedFlags;
        filter.*record = backup;
        AnnounceFilterChange();
    };
    TRecord working = backup;
    INT_PTR result = -1;
    try {
        result = RunParameterDialog(runner, working, changed);
    } catch (...) {
        restore();
        throw;
    }
    if (result != IDOK)
        restore();
}

}  // namespace fvt
