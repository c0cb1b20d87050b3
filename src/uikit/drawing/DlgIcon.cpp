#include "uikit/drawing/DlgIcon.h"

#include "atl/AtlModule.h"

namespace {

// A shared icon keeps the size it was first loaded at, by whoever loaded it
// first (a system message box takes its icons at 32 pixels): a shared load
// is copied from its resource at the side asked for.
HICON LoadSizedIcon(HINSTANCE module, LPCWSTR name, int side, UINT flags)
{
    const auto loaded = static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, side, side, flags));
    if (!loaded || !(flags & LR_SHARED))
        return loaded;
    return static_cast<HICON>(::CopyImage(loaded, IMAGE_ICON, side, side, LR_COPYFROMRESOURCE));
}

}  // namespace

void SetDlgIcon(HWND iconStatic, HICON& icon, HINSTANCE module, LPCWSTR name, UINT flags)
{
    RECT rect{};
    int side = 0;
    if (::GetWindowRect(iconStatic, &rect))
        side = ((rect.right - rect.left) + (rect.bottom - rect.top)) / 2;
    const HICON loaded = LoadSizedIcon(module, name, side, flags);
    ::SendMessageW(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(loaded), 0);
    if (icon)
        ::DestroyIcon(icon);
    icon = loaded;
}

void SetDlgIcon(HWND iconStatic, HICON& icon, LPCWSTR name)
{
    SetDlgIcon(iconStatic, icon, ATL::_AtlBaseModule.GetResourceInstance(), name, LR_DEFAULTCOLOR);
}
