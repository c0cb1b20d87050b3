#pragma once

#include "app/SideTab.h"
#include "atl/AtlMsgMap.h"
#include "atl/AtlWin.h"

#include <windows.h>

#include <memory>

namespace fvt {

class ISidePanelHost;

// The bar at the frame's left edge: the side tab over its client area but
// for a strip at the right edge, which is the panel's sizing border.
class CSidePanel : public ATL::CWindowImpl<CSidePanel, ATL::CWindowW, CSideWinTraits>
{
public:
    DECLARE_WND_CLASS(L"FotivaSidePanel")

    BEGIN_MSG_MAP(CSidePanel)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    // The host outlives the panel.
    explicit CSidePanel(ISidePanelHost& host);

    CSideTab& GetSideTab() const { return *m_sideTab; }
    int GetSplitterWidth() const { return m_splitterWidth; }

    void ApplySetting();
    void SaveSetting();

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetFont(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    // The panel's width; 0 when its rectangle cannot be read.
    SIZE GetWindowSize() const;

    ISidePanelHost& m_host;
    std::shared_ptr<CSideTab> m_sideTab;
    int m_splitterWidth = 8;
};

}  // namespace fvt
