/*
 * Applies the name filters to targets by handing each target's match name to the filter classes,
 * and builds the list that remains.
 */
#include "document/TargetMatch.h"

#include <algorithm>

namespace fvt {

bool TestTarget(const CSearchText& filter, const CTarget& target)
{
    return !filter.IsInUse() || filter.Match(GetItemMatchName(target.m_item));
}

bool AnyExcludes(const CSearchTexts& filters, const CTarget& target)
{
    return filters.Excludes(GetItemMatchName(target.m_item));
}

void ExcludeTargets(const CSearchTexts& filters, CTargets& output, const CTargets& input)
{
    // Output must be a different list from input, or the clearing would empty both.
    output.clear();
    std::copy_if(input.begin(), input.end(), std::back_inserter(output),
                 [&filters](const CTargetPtr& target) { return !AnyExcludes(filters, *target); });
}

}  // namespace fvt
