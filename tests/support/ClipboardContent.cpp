/*
 * Fills the clipboard with ready-made global memory blocks and builds such blocks from raw bytes,
 * narrow text or a list of paths. The text and path builders both end in GlobalBlockOf, and
 * PutOnClipboard takes the results paired with their formats.
 */
#include "support/ClipboardContent.h"

#include <shlobj.h>

#include <cstring>
#include <stdexcept>

namespace fvt_test {

void PutOnClipboard(HWND window, std::initializer_list<std::pair<UINT, HGLOBAL>> entries)
{
    if (!::OpenClipboard(window))
        throw std::runtime_error("cannot open the clipboard");
    bool stored = ::EmptyClipboard() != FALSE;
    for (const auto& [format, block] : entries)
        stored = ::SetClipboardData(format, block) && stored;
    ::CloseClipboard();
    if (!stored)
        throw std::runtime_error("cannot fill the clipboard");
}

HGLOBAL GlobalBlockOf(const void* bytes, size_t size)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(::GlobalLock(block), bytes, size);
    ::GlobalUnlock(block);
    return block;
}

HGLOBAL GlobalTextOf(const char* text)
{
    return GlobalBlockOf(text, std::strlen(text) + 1);
}

HGLOBAL GlobalDropFilesOf(std::initializer_list<std::wstring> paths)
{
    DROPFILES header{};
    // The path list starts right behind the header.
    header.pFiles = sizeof(header);
    header.fWide = TRUE;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    for (const std::wstring& path : paths)
        bytes.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
    // Each path brought its own terminator, so this extra one ends the list: a single path "a" is
    // stored as a, NUL, NUL.
    bytes.append(sizeof(wchar_t), '\0');
    return GlobalBlockOf(bytes.data(), bytes.size());
}

}  // namespace fvt_test
