#pragma once

#include "document/Navi.h"
#include "document/Target.h"

#include <windows.h>

namespace fvt {

// What the message band reads of the frame and its main view. The frame
// implements it; tests give their own. It outlives the band.
class IMsgBandHost
{
public:
    // The view's shown targets, after the file filters and the search.
    virtual const CTargets& GetBandShownTargets() const = 0;
    // The listing's targets before any filter.
    virtual const CTargets& GetBandListedTargets() const = 0;
    // The record the view shows; null for none.
    virtual CNaviPtr GetBandNavi() const = 0;
    // Null while the frame has no such window.
    virtual HWND GetMenuPanelWindow() const = 0;
    virtual HWND GetAddressBarWindow() const = 0;

protected:
    ~IMsgBandHost() = default;
};

}  // namespace fvt
