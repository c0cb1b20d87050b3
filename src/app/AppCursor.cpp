/*
 * Hands out cursors by number: the stock ones come straight from the system and ignore the size,
 * the others are built from an icon at the requested size.
 */
#include "app/AppCursor.h"

#include "atl/AtlModule.h"
#include "resources/Pictures.h"

namespace {

HCURSOR SystemCursor(LPCWSTR id)
{
    return LoadCursorW(nullptr, id);
}

}  // namespace

HCURSOR LoadAppCursor(int kind, int size)
{
    switch (kind) {
    case 0:
        return SystemCursor(IDC_ARROW);
    case 1:
        return SystemCursor(IDC_HAND);
    case 2:
        return MakeCursorFromIcon(IDI_CURSOR_HAND, size);
    case 3:
        return MakeCursorFromIcon(IDI_CURSOR_GRAB, size);
    case 4:
        return SystemCursor(IDC_SIZEWE);
    default:
        return nullptr;
    }
}

HCURSOR MakeCursorFromIcon(UINT iconId, int size)
{
    const HICON icon = static_cast<HICON>(LoadImageW(ATL::_AtlBaseModule.GetResourceInstance(),
                                                      MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, 0));
    if (!icon)
        return nullptr;
    ICONINFO info{};
    HCURSOR cursor = nullptr;
    if (GetIconInfo(icon, &info)) {
        info.fIcon = FALSE;
        // For an icon, GetIconInfo reports the centre as the hot spot; with fIcon FALSE these
        // coordinates count, and they move it to the top left.
        info.xHotspot = 0;
        info.yHotspot = 0;
        cursor = CreateIconIndirect(&info);
        // GetIconInfo hands over copies of both bitmaps: without these two
        // calls every cursor made leaks two GDI handles.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    // Loaded without LR_SHARED, the icon belongs to this function and is destroyed even when no
    // cursor was made.
    DestroyIcon(icon);
    return cursor;
}
