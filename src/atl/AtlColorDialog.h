#pragma once

#include "atl/AtlWin.h"

#include <windows.h>
#include <commdlg.h>

namespace WTL {

// The common colour dialog. Its hook only binds this object to the dialog
// window for the run; the dialog itself works as the system made it.
class CColorDialog : public ATL::CWindowW
{
public:
    // Flags gain CC_ENABLEHOOK; CC_RGBINIT is the caller's choice.
    CColorDialog(COLORREF initial, DWORD flags, HWND owner, COLORREF* customColors) noexcept
    {
        m_cc.lStructSize = sizeof(m_cc);
        m_cc.hwndOwner = owner;
        m_cc.rgbResult = initial;
        m_cc.lpCustColors = customColors;
        m_cc.Flags = flags | CC_ENABLEHOOK;
        m_cc.lpfnHook = HookProc;
    }

    // IDOK with the chosen colour in m_cc.rgbResult, else IDCANCEL.
    INT_PTR DoModal()
    {
        ATL::_AtlWinModule.AddCreateWndData(this);
        const BOOL chosen = ::ChooseColorW(&m_cc);
        ATL::_AtlWinModule.CancelCreateWndData(this);
        m_hWnd = nullptr;
        return chosen ? IDOK : IDCANCEL;
    }

    COLORREF GetColor() const noexcept { return m_cc.rgbResult; }

    CHOOSECOLORW m_cc{};

private:
    static UINT_PTR CALLBACK HookProc(HWND dialog, UINT message, WPARAM, LPARAM) noexcept
    {
        if (message == WM_INITDIALOG) {
            if (auto* self = static_cast<CColorDialog*>(ATL::_AtlWinModule.ExtractCreateWndData()))
                self->m_hWnd = dialog;
        }
        return 0;
    }
};

}  // namespace WTL
