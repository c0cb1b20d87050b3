/*
 * Creates, maps and measures pagefile-backed memory. A view is released either by a call that
 * throws on failure or by its owner's destructor, which ignores errors. A size field in the shared
 * memory is accepted once it fits what VirtualQuery reports for the view.
 */
#include "foundation/FileMapping.h"

#include "foundation/ErrorGuard.h"
#include "foundation/LastError.h"
#include "resources/strings/archive.h"

#include <algorithm>
#include <cstring>

void CreateSharedMapping(HANDLE& handle, UINT64 size)
{
    if (handle) {
        ::CloseHandle(handle);
        handle = nullptr;
    }
    // The size goes in as two 32-bit halves: 0x100000010 gives high 1 and low 0x10.
    handle = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                  static_cast<DWORD>(size), nullptr);
    if (!handle)
        ThrowErrorHr(IDS_FAILED_CREATE_FILE_MAPPING, LastErrorOrFail());
}

void* MapWholeView(HANDLE mapping)
{
    void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (!view)
        ThrowErrorHr(IDS_FAILED_MAP_VIEW_FILE, LastErrorOrFail());
    return view;
}

void UnmapView(void*& view)
{
    if (!view)
        return;
    // Cleared before the call, so that after a throw no destructor unmaps the same address again.
    void* const old = view;
    view = nullptr;
    if (!::UnmapViewOfFile(old))
        ThrowErrorHr(IDS_FAILED_UNMAP_VIEW_FILE, LastErrorOrFail());
}

UINT64 GetViewExtent(const void* view)
{
    MEMORY_BASIC_INFORMATION info{};
    if (!view || ::VirtualQuery(view, &info, sizeof(info)) != sizeof(info) || info.State != MEM_COMMIT)
        return 0;
    const auto* base = static_cast<const BYTE*>(info.BaseAddress);
    // RegionSize counts from the page that holds view, so the bytes before view come off. It is in
    // whole pages and can exceed the size the mapping was made with.
    return info.RegionSize - static_cast<UINT64>(static_cast<const BYTE*>(view) - base);
}

CMappedView::~CMappedView()
{
    if (m_view)
        ::UnmapViewOfFile(m_view);
}

void CMappedView::Map(HANDLE mapping)
{
    if (m_view)
        UnmapView(m_view);
    // m_view is null by now, so a throw here leaves the object empty.
    m_view = MapWholeView(mapping);
}

// The caller takes over the view and must unmap it.
void* CMappedView::Detach()
{
    void* const view = m_view;
    m_view = nullptr;
    return view;
}

bool ReadSizedMappingSize(const void* view, UINT64 minimum, UINT64& size)
{
    const UINT64 extent = GetViewExtent(view);
    if (extent < kSizedMappingHead)
        return false;
    // Copied out once, so the value checked is the value returned even if the other process writes
    // meanwhile. On a failed check size has been overwritten all the same.
    std::memcpy(&size, view, sizeof(size));
    return size >= std::max(minimum, kSizedMappingHead) && size <= extent;
}
