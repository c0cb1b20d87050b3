#pragma once

#include "document/Target.h"
#include "settings/SearchText.h"

namespace fvt {

// The name filters applied to targets, by each target's match name
// (GetItemMatchName).

// Whether the target passes the filter: true unless the filter is in use
// and does not match.
bool TestTarget(const CSearchText& filter, const CTarget& target);
// Whether some filter in use matches the target (and so hides it).
bool AnyExcludes(const CSearchTexts& filters, const CTarget& target);
// The output is emptied, then receives every target no filter hides, in order.
void ExcludeTargets(const CSearchTexts& filters, CTargets& output, const CTargets& input);

}  // namespace fvt
