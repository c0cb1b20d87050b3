#pragma once

#include "atl/AtlColorDialog.h"
#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"

#include <windows.h>

// Check boxes and the colour button, bound to a field. Their clicks come
// back from the owner as reflected BN_CLICKED.

namespace bound_button_detail {

inline bool IsReflectedClick(UINT message, WPARAM wParam)
{
    return message == OCM_COMMAND && HIWORD(wParam) == BN_CLICKED;
}

}  // namespace bound_button_detail

// A check box or a set of flag bits behind one check box: TSetter is
// CSettingSetter<TRecord, bool> or CSettingSetterFlags.
template <class T, class TSetter>
class CButtonCheckT : public CBoundCtrlT<T, WTL::CButtonW, TSetter>
{
public:
    void ShowValue() { this->SendMessage(BM_SETCHECK, static_cast<T*>(this)->IsChecked() ? BST_CHECKED : BST_UNCHECKED); }

    void Commit()
    {
        const bool checked = this->SendMessage(BM_GETCHECK) == BST_CHECKED;
        this->Store(static_cast<T*>(this)->ValueFor(checked), true, nullptr);
    }

    BEGIN_MSG_MAP(CButtonCheckT)
        if (bound_button_detail::IsReflectedClick(uMsg, wParam)) {
            Commit();
            lResult = 0;
            return TRUE;
        }
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()
};

template <class TRecord>
class CButtonBool : public CButtonCheckT<CButtonBool<TRecord>, CSettingSetter<TRecord, bool>>
{
public:
    bool IsChecked() const { return this->GetValue(); }
    bool ValueFor(bool checked) const { return checked; }
};

// Clicking changes only the bits of the mask.
template <class TRecord, class TBits>
class CButtonFlags : public CButtonCheckT<CButtonFlags<TRecord, TBits>, CSettingSetterFlags<TRecord, TBits>>
{
public:
    bool IsChecked() const { return this->IsOn(); }
    TBits ValueFor(bool checked) const { return this->WithBits(checked); }
};

// The 16 custom colours every colour dialog of the program shares; white at
// start, never saved.
COLORREF* GetCustomColors();

// Runs the colour dialog of a colour button: true when the user chose a
// colour (in dialog.m_cc.rgbResult). Tests put their own in its place.
using ColorDialogRunner = bool (*)(WTL::CColorDialog& dialog);
ColorDialogRunner SetColorDialogRunner(ColorDialogRunner runner);

// Asks the user for a colour starting from color; black preselects nothing.
bool ChooseButtonColor(HWND owner, COLORREF& color);

// Paints the colour over the button: a grey frame 4 pixels inside, filled
// with the colour while the button is enabled.
void PaintColorSwatch(HWND button, COLORREF color);

// A push button that shows a colour field and edits it with the colour dialog.
template <class TRecord>
class CButtonColor : public CBoundCtrlT<CButtonColor<TRecord>, WTL::CButtonW, CSettingSetter<TRecord, COLORREF>>
{
public:
    // The button paints the field on every WM_PAINT.
    void ShowValue() { this->Invalidate(TRUE); }

    void Commit()
    {
        COLORREF color = this->GetValue();
        if (ChooseButtonColor(::GetActiveWindow(), color) && this->Store(color, true, nullptr))
            this->Invalidate(TRUE);
    }

    BEGIN_MSG_MAP(CButtonColor)
        if (bound_button_detail::IsReflectedClick(uMsg, wParam)) {
            Commit();
            lResult = 0;
            return TRUE;
        }
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

private:
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        this->DefWindowProc(message, wParam, lParam);
        PaintColorSwatch(this->m_hWnd, this->GetValue());
        return 0;
    }

    LRESULT OnEnable(UINT, WPARAM, LPARAM, BOOL&)
    {
        this->Invalidate(TRUE);
        return 0;
    }
};
