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
};
