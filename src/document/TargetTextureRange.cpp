/*
 * Tracks which stretch of the shown list may still hold textures and releases those that fall
 * outside the visible range. Reset opens the range, and Shrink then only ever narrows it, so
 * showing targets beyond it takes another Reset.
 */
#include "document/TargetTextureRange.h"

#include "foundation/ErrorGuard.h"

#include <algorithm>

namespace fvt {

namespace {

// Only indices of the list hold targets; it may have shrunk since the range
// was set, and the range ends may be far outside it.
void ReleaseBetween(const CTargets& shown, int begin, int end)
{
    // Negative ends become 0 before the cast, since as size_t they would turn into huge indices.
    const size_t from = static_cast<size_t>(std::max(begin, 0));
    const size_t to = std::min(static_cast<size_t>(std::max(end, 0)), shown.size());
    for (size_t i = from; i < to; ++i) {
        if (shown[i])
            shown[i]->ReleaseTextures();
    }
}

}  // namespace

void CTargetTextureRange::Reset(const CTargets& shown, bool empty)
{
    if (empty || shown.empty()) {
        // With these extremes neither test in Shrink can succeed, so an empty range releases
        // nothing.
        m_first = INT_MAX;
        m_last = INT_MIN;
        return;
    }
    m_first = 0;
    m_last = SizeToInt(shown.size());
}

void CTargetTextureRange::Shrink(const CTargets& shown, const CVisibleTargetRange* layout,
                                 const CVisibleTargetRange* source)
{
    const CVisibleTargetRange* range = source ? source : layout;
    if (!range)
        return;
    const int first = range->GetFirstVisibleIndex();
    const int last = range->GetLastVisibleIndex();
    // From [0, 10) with [3, 7) visible, 0 to 2 and 7 to 9 are released.
    if (m_first < first) {
        ReleaseBetween(shown, m_first, first);
        m_first = first;
    }
    if (last < m_last) {
        ReleaseBetween(shown, last, m_last);
        m_last = last;
    }
}

void CTargetTextureRange::ReleaseAll(const CTargets& targets)
{
    for (const CTargetPtr& target : targets) {
        if (target)
            target->ReleaseTextures();
    }
}

}  // namespace fvt
