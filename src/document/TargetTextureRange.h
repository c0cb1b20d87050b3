#pragma once

#include "document/Target.h"

#include <climits>

namespace fvt {

// A range [first, last) of indices of the shown list, as the renderer's
// layout or a running layout motion reports it.
class CVisibleTargetRange
{
public:
    virtual int GetFirstVisibleIndex() const = 0;
    virtual int GetLastVisibleIndex() const = 0;

protected:
    ~CVisibleTargetRange() = default;
};

// The index range [first, last) of the shown list whose targets may still
// hold textures; the main view releases them as they leave the screen.
// User-interface thread only.
class CTargetTextureRange
{
public:
    // Empty when asked or when the list is empty, else the whole list.
    void Reset(const CTargets& shown, bool empty);
    // Releases the textures of the targets outside the new visible range,
    // taken from the source when given, else from the layout (neither:
    // nothing happens), and narrows the range to it.
    void Shrink(const CTargets& shown, const CVisibleTargetRange* layout, const CVisibleTargetRange* source);
    // Releases the textures of every target.
    static void ReleaseAll(const CTargets& targets);

    bool IsEmpty() const { return m_first >= m_last; }

    int m_first = INT_MAX;
    int m_last = INT_MIN;
};

}  // namespace fvt
