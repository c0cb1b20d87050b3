#include "support/ClipboardContent.h"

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

}  // namespace fvt_test
