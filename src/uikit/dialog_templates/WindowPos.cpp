/*
 * Moves several sibling windows in one step. Add collects a record per window in the caller's
 * batch, MoveSplitter adds the two records for a shifted border, and Apply hands the batch to the
 * deferred positioning calls of Windows. MoveSplitter moves nothing by itself, so Apply has to
 * follow it.
 */
#include "uikit/dialog_templates/WindowPos.h"

#include "foundation/ErrorGuard.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The second corner only when the first one converted.
void ToClient(HWND parent, RECT& rect)
{
    // A RECT is four LONGs that can be read as two POINTs, left-top and right-bottom.
    auto* corners = reinterpret_cast<POINT*>(&rect);
    if (::ScreenToClient(parent, &corners[0]))
        ::ScreenToClient(parent, &corners[1]);
}

}  // namespace

void CWindowPos::Add(CWindowPosBatch& batch, HWND window, const RECT& rect)
{
    auto record = std::make_shared<CWindowPos>();
    record->m_window = window;
    record->m_rect = rect;
    batch.push_back(record);
}

bool CWindowPos::Apply(size_t count, const std::shared_ptr<CWindowPos>* first,
                       const std::shared_ptr<CWindowPos>* end)
{
    if (count == 0 || first == end)
        return false;
    HDWP deferred = ::BeginDeferWindowPos(SizeToInt(count));
    if (!deferred)
        return false;
    for (const std::shared_ptr<CWindowPos>* at = first; at != end; ++at) {
        const CWindowPos& pos = **at;
        // The handle may change with each call, so the returned one is carried on. After a null
        // result the batch is gone and EndDeferWindowPos must not be called.
        deferred = ::DeferWindowPos(deferred, pos.m_window, pos.m_insertAfter, pos.m_rect.left, pos.m_rect.top,
                                    pos.m_rect.right - pos.m_rect.left, pos.m_rect.bottom - pos.m_rect.top,
                                    pos.m_flags);
        if (!deferred)
            return false;
    }
    return ::EndDeferWindowPos(deferred) != FALSE;
}

bool CWindowPos::MoveSplitter(CWindowPosBatch& batch, HWND first, HWND second, int delta, int firstMinimum,
                              int secondMinimum)
{
    if (delta == 0)
        return false;
    RECT a{};
    RECT b{};
    ::GetWindowRect(first, &a);
    ::GetWindowRect(second, &b);
    const HWND parent = ::GetParent(first);
    const RECT& shrinking = delta < 0 ? a : b;
    const int minimum = delta < 0 ? firstMinimum : secondMinimum;
    const int width = shrinking.right - shrinking.left;
    if (width <= minimum)
        return false;
    // A first window 200 wide with a minimum of 180 and delta -50 gives newWidth 180 and movement
    // 20, so the border goes 20 to the left.
    const int newWidth = std::max(width - std::abs(delta), minimum);
    const int movement = width - newWidth;
    if (movement == 0)
        return false;
    const int border = delta < 0 ? -movement : movement;
    a.right += border;
    b.left += border;
    // GetWindowRect gives screen coordinates, while the records need those of the parent's client
    // area.
    ToClient(parent, a);
    ToClient(parent, b);
    Add(batch, first, a);
    Add(batch, second, b);
    return true;
}
