#pragma once

#include "atl/AtlComPtr.h"
#include "document/Comparer.h"
#include "document/Target.h"
#include "settings/SettingEnums.h"

#include <shobjidl.h>

namespace fvt {

// No sort type (the main view without a navigation record): only the
// folders-first key.
constexpr SortType kNoSortType = static_cast<SortType>(0xFFFFFFFF);

// The shell's own name order of the children of one folder: the parent of
// the item list of the first target of the list it was made for. Use it on
// the thread that made it.
class CShellComparer : public ::CComparer<const CTargetPtr&>
{
public:
    // Throws IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT when the folder cannot be
    // bound.
    explicit CShellComparer(const CTargetPtr& first);
    int Compare(const CTargetPtr& left, const CTargetPtr& right) const override;

private:
    ATL::CComPtr<IShellFolder> m_folder;
};

// The order of one sort type over the targets of one folder or archive:
// folders first, then the type's key (reversed for the odd types), then the
// name as tie-break. Every key is a strict weak order, so the comparer can
// drive the standard sorts and searches; targets without image information
// count as 0 by 0. The list is only looked at, not kept.
class CComparer : public ::CTerminableComparer<const CTargetPtr&>
{
public:
    CComparer(const CTargets& targets, SortType sortType);
};

// Sorts in place; the canceller (may be null) is asked before every
// comparison, and a cancel throws IDS_TERMINATED_BY_USER leaving the list as
// it was.
void SortTargets(CTargets& targets, SortType sortType, const CTerminable* canceller);

// The lower-bound position of the target in a list sorted by sortType, plus
// *offset when given (the sum is not clamped); the last index when the
// position is the end; 0 for a null target or an empty list.
int FindTargetIndex(const CTargets& targets, SortType sortType, const CTargetPtr& target, const int* offset);

}  // namespace fvt
