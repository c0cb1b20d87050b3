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
    BOOL InsertButton(int index, const TBBUTTON& button) noexcept
    {
        return static_cast<BOOL>(this->SendMessage(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&button)));
    }
    BOOL DeleteButton(int index) noexcept { return static_cast<BOOL>(this->SendMessage(TB_DELETEBUTTON, index, 0)); }
    BOOL GetItemRect(int index, RECT* rect) const noexcept
    {
        return static_cast<BOOL>(
            ::SendMessageW(this->m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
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
    int SetHotItem(int index) noexcept { return static_cast<int>(this->SendMessage(TB_SETHOTITEM, index, 0)); }
    // A button's index, or a negative number for a point beside the buttons.
    int HitTest(POINT point) const noexcept
    {
        return static_cast<int>(::SendMessageW(this->m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    }
    // The command of the button whose text has the mnemonic.
    BOOL MapAccelerator(wchar_t character, UINT& id) const noexcept
    {
        return static_cast<BOOL>(
            ::SendMessageW(this->m_hWnd, TB_MAPACCELERATORW, character, reinterpret_cast<LPARAM>(&id)));
    }
    // Strings: each followed by a null, the last by two.
    int AddStrings(const wchar_t* strings) noexcept
    {
        return static_cast<int>(this->SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings)));
    }
    void AutoSize() noexcept { this->SendMessage(TB_AUTOSIZE, 0, 0); }
    DWORD SetDrawTextFlags(DWORD mask, DWORD flags) noexcept
    {
        return static_cast<DWORD>(this->SendMessage(TB_SETDRAWTEXTFLAGS, mask, flags));
    }
};

}  // namespace WTL
