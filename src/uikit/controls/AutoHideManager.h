#pragma once

#include "foundation/EventListener.h"

#include <windows.h>

// Shows and hides one bar that belongs to an edge of its host as the pointer
// comes near the edge or moves away from the bar. Listeners get the manager
// and the address of a bool they may set: keep the bar shown, or cancel the
// showing or hiding.
class CAutoHideManager
{
public:
    enum Edge
    {
        EDGE_TOP = 0,
        EDGE_RIGHT = 1,
        EDGE_BOTTOM = 2,
        EDGE_LEFT = 3,
    };

    CAutoHideManager(HWND host, HWND bar) : m_hHost(host), m_hBar(bar) {}
    virtual ~CAutoHideManager() = default;

    virtual void OnQueryKeepShown(bool& keep);
    virtual void OnBeforeShow(bool& cancel);
    virtual void OnBeforeHide(bool& cancel);

    // The pointer in the host's client coordinates; whether the bar's
    // visibility changed.
    bool OnMouseMove(POINT point);
    // After the host laid out its bars: a pinned bar is shown, another only
    // raised.
    void Refresh();
    bool IsShownAutoHidden() const;
    // Hides an unpinned bar at once, without asking the listeners.
    void HideBar();
    // Shows a hidden bar at once, without asking the listeners, in front of
    // what it lies over.
    void ShowBar();

    int m_showMargin = 1;
    int m_hideMargin = 24;
    bool m_pinned = false;
    int m_edge = EDGE_RIGHT;
    HWND m_hHost;
    HWND m_hBar;
    CEventListenerList m_keepShownListeners;
    CEventListenerList m_beforeShowListeners;
    CEventListenerList m_beforeHideListeners;

private:
    bool IsHostActive() const;
    RECT HostWindowRectInClient() const;
    bool IsBeyondBar(POINT point) const;
    bool IsNearEdge(POINT point) const;
    bool Show();
    bool Hide();
};
