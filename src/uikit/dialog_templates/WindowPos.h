#pragma once

#include <windows.h>

#include <memory>
#include <vector>

class CWindowPos;
using CWindowPosBatch = std::vector<std::shared_ptr<CWindowPos>>;

// One window's new rectangle in a batch that moves sibling windows together
// in one deferred pass, without repaints in between. Built, applied once and
// dropped by its owner.
class CWindowPos
{
public:
    // Parent client coordinates; no z-order change, no activation.
    static void Add(CWindowPosBatch& batch, HWND window, const RECT& rect);
    // True when the whole batch was applied; an empty batch is false.
    static bool Apply(size_t count, const std::shared_ptr<CWindowPos>* first,
                      const std::shared_ptr<CWindowPos>* end);
    static bool Apply(const CWindowPosBatch& batch) { return Apply(batch.size(), batch.data(), batch.data() + batch.size()); }
    // Moves the border between two side-by-side siblings (first on the left)
    // by delta pixels, only as far as the shrinking window keeps its minimum
    // width. True when it added the two records.
    static bool MoveSplitter(CWindowPosBatch& batch, HWND first, HWND second, int delta, int firstMinimum,
                             int secondMinimum);

    HWND m_window = nullptr;
    HWND m_insertAfter = nullptr;
    RECT m_rect{};
    UINT m_flags = SWP_NOZORDER | SWP_NOACTIVATE;
};
