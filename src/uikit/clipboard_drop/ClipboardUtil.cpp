/*
 * Moves bitmaps and text between the program and the clipboard. Both copy functions build a
 * complete movable global block first and pass it to PutOnClipboard, so a failed allocation or
 * lock leaves the previous clipboard content in place. Reading copies the text out while the
 * clipboard is still open.
 */
#include "uikit/clipboard_drop/ClipboardUtil.h"

#include "imaging/Dib.h"
#include "imaging/GlobalMemory.h"
#include "shell/Clipboard.h"

#include <algorithm>
#include <cstring>

namespace {

UINT DibFormat(DWORD headerSize)
{
    switch (headerSize) {
    case sizeof(BITMAPINFOHEADER):
        return CF_DIB;
    case sizeof(BITMAPV5HEADER):
        return CF_DIBV5;
    default:
        return 0;
    }
}

// Empties the clipboard and hands it the block; the block stays ours when
// anything fails.
bool PutOnClipboard(HWND owner, UINT format, CGlobalMemory& memory)
{
    CClipboardOpener clipboard(owner, false);
    if (!clipboard.IsOpen() || !::EmptyClipboard())
        return false;
    if (!::SetClipboardData(format, memory.Get()))
        return false;
    // After a successful SetClipboardData the system owns the block, and freeing it here would
    // destroy the clipboard's data.
    memory.Detach();
    return true;
}

}  // namespace

bool CopyDibToClipboard(HWND owner, const CDib& dib, bool flatten, COLORREF color)
{
    const BITMAPINFOHEADER* header = dib.GetHeader();
    if (!header || !dib.GetBits())
        return false;
    const UINT format = DibFormat(header->biSize);
    if (format == 0)
        return false;
    // Everything before the pixels is copied as one piece, so the block is a packed DIB with the
    // bits right behind it.
    const size_t headSize = GetDibBitsOffset(*header);
    const size_t pixelSize = dib.GetImageSize();
    CGlobalMemory memory;
    if (!memory.Alloc(headSize + pixelSize, GMEM_MOVEABLE | GMEM_ZEROINIT))
        return false;
    {
        // The inner scope unlocks the block before it is handed to the clipboard.
        CGlobalLocker locker;
        auto* block = static_cast<BYTE*>(locker.Lock(memory.Get()));
        if (!block)
            return false;
        std::memcpy(block, header, headSize);
        std::memcpy(block + headSize, dib.GetBits(), pixelSize);
        if (flatten && header->biBitCount == 32)
            CDibView(block, block + headSize).FlattenAlpha(color);
    }
    return PutOnClipboard(owner, format, memory);
}

bool SetClipboardText(HWND owner, const std::wstring& text)
{
    const size_t length = std::wcslen(text.c_str());
    CGlobalMemory memory;
    // Only the characters are copied below; the zeroed extra element is the terminator.
    if (!memory.Alloc((length + 1) * sizeof(wchar_t), GMEM_MOVEABLE | GMEM_ZEROINIT))
        return false;
    {
        CGlobalLocker locker;
        void* block = locker.Lock(memory.Get());
        if (!block)
            return false;
        std::memcpy(block, text.c_str(), length * sizeof(wchar_t));
    }
    return PutOnClipboard(owner, CF_UNICODETEXT, memory);
}

bool GetClipboardText(HWND owner, std::wstring& text)
{
    text.clear();
    CClipboardOpener clipboard(owner, false);
    if (!clipboard.IsOpen())
        return false;
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return false;
    // Declared after the opener, so it is destroyed first: the block is unlocked before the
    // clipboard closes.
    CGlobalLocker locker;
    const auto* chars = static_cast<const wchar_t*>(locker.Lock(data));
    if (!chars)
        return false;
    // The block may be larger than its text or lack a null, so the search stops at the block's
    // size.
    const size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
    text.assign(chars, std::find(chars, chars + capacity, L'\0'));
    return true;
}
