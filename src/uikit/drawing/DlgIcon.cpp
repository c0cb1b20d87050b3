#include "uikit/drawing/DlgIcon.h"

#include "atl/AtlModule.h"

void SetDlgIcon(HWND iconStatic, HICON& icon, HINSTANCE module, LPCWSTR name, UINT flags)
{
    RECT rect{};
    int side = 0;
    if (::GetWindowRect(iconStatic, &rect))
        side = ((rect.right - rect.left) + (rect.bottom - rect.top)) / 2;
    const auto loaded = static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, side, side, flags));
    ::SendMessageW(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(loaded), 0);
    if (flags & LR_SHARED)
        return;
    if (icon)
        ::DestroyIcon(icon);
    icon = loaded;
}

void SetDlgIcon(HWND iconStatic, HICON& icon, LPCWSTR name)
{
    SetDlgIcon(iconStatic, icon, ATL::_AtlBaseModule.GetResourceInstance(), name, LR_DEFAULTCOLOR);
}
