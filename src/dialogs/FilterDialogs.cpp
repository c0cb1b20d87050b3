/*
 * Fills the runner table's filter entries by unpacking the FilterDialogRecords tuple, so a record
 * added to that tuple is registered without a change here.
 */
#include "dialogs/FilterDialogs.h"

#include "dialogs/FilterDialogForms.h"

#include <tuple>
#include <type_traits>

namespace fvt {

namespace {

template <class... TRecords>
void RegisterEach(CDialogRunners& runners, std::type_identity<std::tuple<TRecords...>>)
{
    ((runners.filters.Of<TRecords>() = RunFilterDlg<CFilterDlg<TRecords>>), ...);
}

}  // namespace

void RegisterFilterDialogs(CDialogRunners& runners)
{
    RegisterEach(runners, std::type_identity<FilterDialogRecords>());
}

}  // namespace fvt
