#pragma once

#include <windows.h>

class CAutoHideManager;
class CEventListenerList;

namespace fvt {

class CMainView;

// What the scroll panel needs of the frame. The frame implements it; it
// outlives the panel.
class IScrollPanelHost
{
public:
    // Null before the view is made.
    virtual CMainView* GetMainView() const = 0;
    virtual CEventListenerList& GetDpiChangeListeners() = 0;
    // The metrics of the frame's UI font.
    virtual const TEXTMETRICW& GetTextMetric() const = 0;
    virtual bool IsScrollPanelPinned() const = 0;
    virtual void SetScrollPanelPinned(bool pinned) = 0;
    // The scroll panel's auto-hide manager; null while there is none.
    virtual CAutoHideManager* GetScrollPanelAutoHide() const = 0;

protected:
    ~IScrollPanelHost() = default;
};

}  // namespace fvt
