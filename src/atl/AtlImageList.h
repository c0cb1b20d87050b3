/*
 * Ties the lifetime of a common-controls image list to an object that cannot be copied, so one
 * list is not destroyed twice. Create and Attach both go through Destroy, which leaves the object
 * null and ready for reuse.
 */
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace WTL {

// Owns an image list and destroys it with the object.
class CImageListWT
{
public:
    CImageListWT() = default;
    explicit CImageListWT(HIMAGELIST list) noexcept : m_hImageList(list) {}
    ~CImageListWT() { Destroy(); }
    CImageListWT(const CImageListWT&) = delete;
    CImageListWT& operator=(const CImageListWT&) = delete;

    operator HIMAGELIST() const noexcept { return m_hImageList; }
    bool IsNull() const noexcept { return m_hImageList == nullptr; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) noexcept
    {
        // The old list goes first, so a failed Create leaves the object null, not with its former
        // list.
        Destroy();
        m_hImageList = ::ImageList_Create(cx, cy, flags, initial, grow);
        return m_hImageList != nullptr;
    }
    void Attach(HIMAGELIST list) noexcept
    {
        Destroy();
        m_hImageList = list;
    }
    BOOL Destroy() noexcept
    {
        if (!m_hImageList)
            return FALSE;
        const BOOL done = ::ImageList_Destroy(m_hImageList);
        m_hImageList = nullptr;
        return done;
    }

    int GetImageCount() const noexcept { return ::ImageList_GetImageCount(m_hImageList); }
    BOOL GetIconSize(SIZE& size) const noexcept
    {
        int cx = 0;
        int cy = 0;
        const BOOL done = ::ImageList_GetIconSize(m_hImageList, &cx, &cy);
        // Both sizes start at 0, so size is written whether or not the call succeeds.
        size = {cx, cy};
        return done;
    }
    // -1 appends.
    int ReplaceIcon(int index, HICON icon) noexcept { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }
    int AddIcon(HICON icon) noexcept { return ReplaceIcon(-1, icon); }
    // Pixels of the mask colour become transparent. A wide bitmap adds several images, split by
    // the list's image width.
    int AddMasked(HBITMAP bitmap, COLORREF mask) noexcept { return ::ImageList_AddMasked(m_hImageList, bitmap, mask); }

    HIMAGELIST m_hImageList = nullptr;
};

}  // namespace WTL
