#pragma once

#include <windows.h>

#include <memory>
#include <vector>

class CAutoHideManager;

// The frame's bars that hide at an edge, in the frame's order (menu, side,
// scroll, play); an entry may be null.
class CAutoHideList : public std::vector<std::shared_ptr<CAutoHideManager>>
{
public:
    using std::vector<std::shared_ptr<CAutoHideManager>>::vector;

    bool AnyUnpinnedBarVisible() const;
    void ShowBars() const;
    bool TrackCursor(POINT point) const;

    // The manager at index; null past the end or for an empty entry.
    CAutoHideManager* At(size_t index) const;
    bool IsPinned(size_t index) const;
    // Whether the flag changed; an empty entry keeps none.
    bool SetPinned(size_t index, bool pinned);
};
