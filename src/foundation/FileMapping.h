#pragma once

#include <windows.h>

// Pagefile-backed mappings shared with another process. A sized mapping
// holds its own total size (64 bits, these 8 bytes included) at offset 0 and
// its payload from offset 8.

constexpr UINT64 kSizedMappingHead = 8;

// Closes handle when set, then makes a read/write mapping of size bytes. The
// handle is not inheritable, so a process started meanwhile keeps none of its
// memory. Throws IDS_FAILED_CREATE_FILE_MAPPING.
void CreateSharedMapping(HANDLE& handle, UINT64 size);
// The whole mapping with write access. Throws IDS_FAILED_MAP_VIEW_FILE.
void* MapWholeView(HANDLE mapping);
// Unmaps a set view and clears it. Throws IDS_FAILED_UNMAP_VIEW_FILE.
void UnmapView(void*& view);
// Bytes of the view's region that can be read from view on: what the
// mapping can hold whatever its size field claims. 0 when unknown.
UINT64 GetViewExtent(const void* view);

// A view unmapped when the object goes (errors are then ignored).
class CMappedView
{
public:
    CMappedView() = default;
    explicit CMappedView(HANDLE mapping) : m_view(MapWholeView(mapping)) {}
    ~CMappedView();
    CMappedView(const CMappedView&) = delete;
    CMappedView& operator=(const CMappedView&) = delete;

    BYTE* Get() const { return static_cast<BYTE*>(m_view); }
    void Map(HANDLE mapping);
    // Throws IDS_FAILED_UNMAP_VIEW_FILE.
    void Unmap() { UnmapView(m_view); }
    void* Detach();

private:
    void* m_view = nullptr;
};

// Reads the size field of a sized mapping's view and checks it against what
// the view holds: false when it is below minimum (never below the 8-byte
// head) or claims more than the view.
bool ReadSizedMappingSize(const void* view, UINT64 minimum, UINT64& size);
