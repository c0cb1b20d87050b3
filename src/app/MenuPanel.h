#pragma once

#include "atl/AtlReBar.h"
#include "atl/AtlWin.h"

#include <windows.h>

class CAutoHideManager;

namespace WTL {
class CCommandBarCtrlBase;
}

namespace fvt {

using CMenuPanelWinTraits = ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

// The bar along the frame's top edge: a rebar holding the command bar and
// the address bar, which stays shown while one of its menus is open or
// something inside it holds the mouse.
class CMenuPanel : public ATL::CWindowImpl<CMenuPanel, WTL::CReBarCtrlW, CMenuPanelWinTraits>
{
public:
    static constexpr UINT kControlId = 0xE800;
    static constexpr UINT kCommandBarBand = 0xEB00;
    static constexpr UINT kAddressBarBand = 0xEB01;

    DECLARE_WND_SUPERCLASS(nullptr, REBARCLASSNAMEW)

    BEGIN_MSG_MAP(CMenuPanel)
    END_MSG_MAP()

    // The rebar as a child of parent, 100 x 100 at the origin; null when it
    // cannot be made or refuses its bar information.
    HWND Create(HWND parent);

    // The command bar in the first row, the address bar (when there is one)
    // alone in the second, then no gripper on either.
    void AddBands(HWND commandBar, HWND addressBar);
    // Fixes the child height of band index; a band that does not exist is skipped.
    void SetBandHeight(int index, UINT height) { SetBandChildHeight(index, height); }

    // The first call registers the hide veto on the panel's manager; the
    // command bar's menus count as the panel's.
    void ApplySetting(CAutoHideManager* manager, const WTL::CCommandBarCtrlBase* commandBar);
    // The panel keeps no settings.
    void SaveSetting() {}

    // Vetoes hiding while a menu of the command bar is open or the bar has
    // the keyboard, or while the mouse capture is the panel's or inside it.
    void CanHide(void* sender, void* argument);

private:
    const WTL::CCommandBarCtrlBase* m_commandBar = nullptr;
    bool m_vetoRegistered = false;
};

}  // namespace fvt
