/*
 * Typed wrappers that turn method calls into window messages for the control in m_hWnd and cast
 * the answer back. SendMessage is synchronous, so pointers to locals and parameters stay valid for
 * the whole call. Failures come back as the control's own values, often -1 or FALSE, and nothing
 * here throws or checks them. The class name functions supply the name under which the system
 * registers each control.
 */
#pragma once

#include "atl/AtlWindow.h"

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// Thin wrappers of the standard controls: the window calls of CWindowW and
// the system class name.
class CButtonW : public ATL::CWindowW
{
public:
    // Not explicit, so a plain HWND converts to the wrapper wherever one is expected.
    CButtonW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"BUTTON"; }
};

class CEditW : public ATL::CWindowW
{
public:
    CEditW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"EDIT"; }
};

class CStaticW : public ATL::CWindowW
{
public:
    CStaticW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"STATIC"; }
};

// A toolbar control: the TB_ calls the menu bar makes.
template <class TBase>
class CToolBarCtrlT : public TBase
{
public:
    CToolBarCtrlT(HWND window = nullptr) noexcept : TBase(window) {}
    static const wchar_t* GetWndClassName() noexcept { return TOOLBARCLASSNAMEW; }

    // Tells the control which TBBUTTON layout the program was built with; a toolbar made with
    // CreateWindowEx needs this before the first button is added.
    void SetButtonStructSize() noexcept { this->SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0); }
    int GetButtonCount() const noexcept
    {
        return static_cast<int>(::SendMessageW(this->m_hWnd, TB_BUTTONCOUNT, 0, 0));
    }
    BOOL GetButton(int index, TBBUTTON* button) const noexcept
    {
        return static_cast<BOOL>(
            ::SendMessageW(this->m_hWnd, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button)));
    }
    // The new button goes to the left of the one now at index, so index 0 puts it first.
    BOOL InsertButton(int index, const TBBUTTON& button) noexcept
    {
        return static_cast<BOOL>(this->SendMessage(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&button)));
    }
    BOOL DeleteButton(int index) noexcept { return static_cast<BOOL>(this->SendMessage(TB_DELETEBUTTON, index, 0)); }
    // The rectangle is in the toolbar's client coordinates; a hidden button yields FALSE.
    BOOL GetItemRect(int index, RECT* rect) const noexcept
    {
        return static_cast<BOOL>(
            ::SendMessageW(this->m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    // Bridges the two ways to name a button: GetButton, DeleteButton, GetItemRect and SetHotItem
    // take a position, while IsButtonEnabled and PressButton take a command id. An unknown id
    // gives -1.
    int CommandToIndex(UINT id) const noexcept
    {
        return static_cast<int>(::SendMessageW(this->m_hWnd, TB_COMMANDTOINDEX, id, 0));
    }
    BOOL IsButtonEnabled(int id) const noexcept
    {
        return static_cast<BOOL>(::SendMessageW(this->m_hWnd, TB_ISBUTTONENABLED, id, 0));
    }
    BOOL PressButton(int id, BOOL press = TRUE) noexcept
    {
        return static_cast<BOOL>(this->SendMessage(TB_PRESSBUTTON, id, MAKELPARAM(press, 0)));
    }
    int GetHotItem() const noexcept { return static_cast<int>(::SendMessageW(this->m_hWnd, TB_GETHOTITEM, 0, 0)); }
    // Returns the previous hot item, or -1 if there was none; passing -1 clears the highlight.
    int SetHotItem(int index) noexcept { return static_cast<int>(this->SendMessage(TB_SETHOTITEM, index, 0)); }
    // A button's index, or a negative number for a point beside the buttons.
    int HitTest(POINT point) const noexcept
    {
        return static_cast<int>(::SendMessageW(this->m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    }
    // Strings: each followed by a null, the last by two.
    int AddStrings(const wchar_t* strings) noexcept
    {
        // A zero wParam marks lParam as a string pointer rather than a resource id.
        // L"File\0Edit\0" adds two strings, since the literal brings the second closing null
        // itself; the answer is the index of the first one added.
        return static_cast<int>(this->SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings)));
    }
    void AutoSize() noexcept { this->SendMessage(TB_AUTOSIZE, 0, 0); }
    // Only the DT_ bits set in mask are changed, to their values in flags; the previous flags are
    // returned.
    DWORD SetDrawTextFlags(DWORD mask, DWORD flags) noexcept
    {
        return static_cast<DWORD>(this->SendMessage(TB_SETDRAWTEXTFLAGS, mask, flags));
    }
};

class CComboBoxW : public ATL::CWindowW
{
public:
    CComboBoxW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"COMBOBOX"; }

    int GetCount() const noexcept { return static_cast<int>(Send(CB_GETCOUNT)); }
    int GetCurSel() const noexcept { return static_cast<int>(Send(CB_GETCURSEL)); }
    // An index of -1 clears the selection and also returns -1, so that answer alone does not mean
    // failure. The parent gets no CBN_SELCHANGE for a change made this way.
    int SetCurSel(int index) noexcept { return static_cast<int>(Send(CB_SETCURSEL, index)); }
    // Returns the position of the new entry, which in a sorted combo box need not be the last.
    int AddString(const wchar_t* text) noexcept
    {
        return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Returns how many entries remain; later entries move down by one, so a loop deleting several
    // should run from the end.
    int DeleteString(int index) noexcept { return static_cast<int>(Send(CB_DELETESTRING, index)); }
    void ResetContent() noexcept { Send(CB_RESETCONTENT); }
    int GetLBTextLen(int index) const noexcept { return static_cast<int>(Send(CB_GETLBTEXTLEN, index)); }
    // No buffer size is passed, so text must have room for GetLBTextLen(index) + 1 characters, the
    // extra one for the closing null.
    int GetLBText(int index, wchar_t* text) const noexcept
    {
        return static_cast<int>(Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text)));
    }
    // Start is in the low word and end in the high word: a selection from 2 to 5 comes back as
    // 0x00050002.
    DWORD GetEditSel() const noexcept { return static_cast<DWORD>(Send(CB_GETEDITSEL)); }
    BOOL SetEditSel(int start, int end) noexcept
    {
        // Each position travels in 16 bits. Start 0 with end -1 packs to 0xFFFF0000 and selects
        // all the text.
        return static_cast<BOOL>(Send(CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
    }
    int SetDroppedWidth(int width) noexcept { return static_cast<int>(Send(CB_SETDROPPEDWIDTH, width)); }
    // The caller must set info->cbSize to sizeof(COMBOBOXINFO) before the call, or it fails.
    BOOL GetComboBoxInfo(COMBOBOXINFO* info) const noexcept
    {
        return static_cast<BOOL>(Send(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)));
    }

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
};

class CListBoxW : public ATL::CWindowW
{
public:
    CListBoxW(HWND window = nullptr) noexcept : CWindowW(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"LISTBOX"; }

    int GetCount() const noexcept { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }
    int GetTextLen(int index) const noexcept
    {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, index, 0));
    }
    // As with the combo box, the buffer needs GetTextLen(index) + 1 characters.
    int GetText(int index, wchar_t* text) const noexcept
    {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text)));
    }
};

// The track bar of the common controls.
template <class TBase = ATL::CWindowW>
class CTrackBarWT : public TBase
{
public:
    CTrackBarWT(HWND window = nullptr) noexcept : TBase(window) {}
    static const wchar_t* GetWndClassName() noexcept { return L"msctls_trackbar32"; }

    int GetPos() const noexcept { return static_cast<int>(Send(TBM_GETPOS)); }
    void SetPos(int position, BOOL redraw = TRUE) noexcept { Send(TBM_SETPOS, redraw, position); }
    int GetRangeMax() const noexcept { return static_cast<int>(Send(TBM_GETRANGEMAX)); }
    // A negative minimum travels as its 16-bit form.
    void SetRange(int minimum, int maximum, BOOL redraw = TRUE) noexcept
    {
        // Minimum goes in the low word and maximum in the high word: -10 to 100 becomes
        // 0x0064FFF6. Both ends must therefore fit in 16 bits.
        Send(TBM_SETRANGE, redraw, MAKELPARAM(minimum, maximum));
    }
    // The line size is the step for the arrow keys; the page size below is the step for Page Up,
    // Page Down and clicks on the channel.
    void SetLineSize(int size) noexcept { Send(TBM_SETLINESIZE, 0, size); }
    void SetPageSize(int size) noexcept { Send(TBM_SETPAGESIZE, 0, size); }
    // Takes effect only on a track bar created with TBS_AUTOTICKS.
    void SetTicFreq(int frequency) noexcept { Send(TBM_SETTICFREQ, frequency); }

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return ::SendMessageW(this->m_hWnd, message, wParam, lParam);
    }
};

}  // namespace WTL
