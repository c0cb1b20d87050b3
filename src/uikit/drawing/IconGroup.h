#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include <vector>

// An icon group resource of the program and the sizes it offers.
class CIconGroup
{
public:
    void Clear();
    // Throws the resource loader's errors for a missing group.
    void Load(const wchar_t* name);

    // The sizes of the entries, smallest area first, equal ones merged.
    void GetSizes(std::vector<SIZE>& sizes) const;
    // The largest size that fits into wanted; the smallest when none does,
    // (0, 0) when nothing is loaded.
    SIZE FindBestSize(SIZE wanted) const;
    // The first size that covers wanted; the largest when none does.
    SIZE FindCoveringSize(SIZE wanted) const;
    // Loads the group's icon at the best size for wanted into holder, which
    // stays as it was when no size fits; whether holder now has a bitmap.
    bool LoadBestFit(std::shared_ptr<Gdiplus::Bitmap>& holder, SIZE wanted) const;

    const wchar_t* GetName() const { return m_name; }

private:
    const wchar_t* m_name = nullptr;  // a name or an integer identifier
    const BYTE* m_data = nullptr;     // resource memory, not owned
    DWORD m_size = 0;
};
