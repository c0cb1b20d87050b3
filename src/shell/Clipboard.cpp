/*
 * Opens, fills and reads the Windows clipboard, reporting failed calls as thrown errors or
 * HRESULTs. CClipboardOpener holds the clipboard open for a scope; the free functions do not open
 * it themselves, so those that empty, set or get data need it open around them. Writers empty the
 * clipboard first and then hand over global memory, which belongs to the system once it is
 * accepted. Readers only borrow the handles they get.
 */
#include "shell/Clipboard.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/DropFormats.h"
#include "shell/LastFailure.h"
#include "shell/PackedDib.h"

#include <shlobj.h>

namespace {

UINT RegisterFormatOrThrow(const wchar_t* name)
{
    const UINT format = ::RegisterClipboardFormatW(name);
    if (format == 0)
        ThrowErrorHr(IDS_FAILED_REGISTER_CLIPBOARD_FORMAT, LastFailure());
    return format;
}

}  // namespace

CClipboardOpener::CClipboardOpener(HWND window, bool throwOnFailure)
{
    Open(window, throwOnFailure);
}

CClipboardOpener::~CClipboardOpener()
{
    Close();
}

bool CClipboardOpener::Open(HWND window, bool throwOnFailure)
{
    // A second call while open succeeds and ignores the new window, which keeps OpenClipboard and
    // CloseClipboard paired.
    if (m_opened)
        return true;
    m_window = window;
    m_opened = ::OpenClipboard(window) != FALSE;
    if (!m_opened && throwOnFailure)
        ThrowOpenClipboardError();
    return m_opened;
}

void CClipboardOpener::Close()
{
    if (m_opened)
        ::CloseClipboard();
    m_opened = false;
}

void CClipboard::SetImage(HWND window, const CImg& image, bool embedProfile, COLORREF background)
{
    // Both blocks are built before the clipboard is opened, so an error thrown while building
    // leaves its present contents alone and other programs are not kept waiting.
    CGlobalMemory v5;
    CGlobalMemory dib;
    BuildPackedDib(v5, image, kDibV5HeaderSize, embedProfile, true, background);
    BuildPackedDib(dib, image, kDibInfoHeaderSize, false, false, background);
    CClipboard clipboard(window);
    // Emptying also makes the window that opened the clipboard its owner, so it comes before any
    // data is set.
    EmptyClipboardOrThrow();
    SetClipboardDataOrThrow(CF_DIBV5, v5);
    SetClipboardDataOrThrow(CF_DIB, dib);
}

void EmptyClipboardOrThrow()
{
    if (!::EmptyClipboard())
        ThrowErrorHr(IDS_FAILED_EMPTY_CLIPBOARD, LastFailure());
}

void SetClipboardDataOrThrow(UINT format, HANDLE data)
{
    if (!::SetClipboardData(format, data))
        ThrowErrorHr(IDS_FAILED_SET_CLIPBOARD_DATA, LastFailure());
}

void SetClipboardDataOrThrow(UINT format, CGlobalMemory& data)
{
    SetClipboardDataOrThrow(format, data.Get());
    // Reached only on success, when the system owns the memory. If the call above throws, the
    // block still belongs to data.
    data.Detach();
}

void SetClipboardDataOrThrow(const wchar_t* formatName, CGlobalMemory& data)
{
    SetClipboardDataOrThrow(RegisterFormatOrThrow(formatName), data);
}

void SetPreferredDropEffect(DWORD effect)
{
    CGlobalMemory block;
    if (!block.Alloc(sizeof(effect), GMEM_MOVEABLE))
        ThrowError(IDS_FAILED_GLOBAL_ALLOC);
    {
        // This scope ends the lock before the block is handed over, since the memory is no longer
        // ours afterwards.
        CGlobalLocker locker;
        auto* value = static_cast<DWORD*>(locker.Lock(block.Get()));
        if (!value)
            ThrowError(IDS_FAILED_GLOBAL_LOCK);
        *value = effect;
    }
    SetClipboardDataOrThrow(CFSTR_PREFERREDDROPEFFECT, block);
}

HRESULT GetPreferredDropEffect(DWORD& effect)
{
    // Copy is the answer when the source stated no preference.
    effect = DROPEFFECT_COPY;
    const UINT format = ::RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT);
    if (format == 0)
        return LastFailure();
    if (!::IsClipboardFormatAvailable(format))
        return S_OK;
    ::SetLastError(ERROR_SUCCESS);
    HANDLE data = ::GetClipboardData(format);
    if (!data) {
        const DWORD error = ::GetLastError();
        // The error was cleared before the call, so zero means that none was reported. That and
        // ERROR_NO_TOKEN keep the copy default and count as success.
        return error == ERROR_SUCCESS || error == ERROR_NO_TOKEN ? S_OK : HRESULT_FROM_WIN32(error);
    }
    CGlobalLocker locker;
    const auto* value = static_cast<const DWORD*>(locker.Lock(data));
    if (!value)
        return LastFailure();
    // A block shorter than a DWORD is refused before its value is read.
    if (::GlobalSize(data) < sizeof(DWORD))
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    effect = *value;
    return S_OK;
}

DWORD GetPreferredDropEffectOrThrow()
{
    DWORD effect = DROPEFFECT_COPY;
    const HRESULT hr = GetPreferredDropEffect(effect);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_PREFERRED_DROP_EFFECT, hr);
    return effect;
}

bool IsPreferredDropEffectMove()
{
    const DWORD effect = GetPreferredDropEffectOrThrow();
    // The comparison is exact: copy and move combined (1 | 2 = 3) is refused too, with the value
    // in the error text.
    if (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE)
        ThrowErrorText(IDS_DROP_EFFECT_NOT_SUPPORTED, ToHexString(effect));
    return effect == DROPEFFECT_MOVE;
}

HRESULT ReadClipboardPaths(const CClipboardOpener& opener, CStringList& paths)
{
    if (!opener.IsOpen())
        return HRESULT_FROM_WIN32(ERROR_CLIPBOARD_NOT_OPEN);
    paths.clear();
    const UINT idList = ::RegisterClipboardFormatW(CFSTR_SHELLIDLIST);
    ::SetLastError(ERROR_SUCCESS);
    // Formats come in the order the source placed them, so whichever of the two was offered first
    // is used. Zero ends the loop both at the end of the list and on failure; the last error tells
    // these apart.
    for (UINT format = ::EnumClipboardFormats(0); format != 0; format = ::EnumClipboardFormats(format)) {
        if (format != idList && format != CF_HDROP)
            continue;
        HANDLE data = ::GetClipboardData(format);
        if (!data) {
            const HRESULT hr = LastErrorHresult();
            if (FAILED(hr))
                return hr;
            // No handle and no error: try the next format.
            continue;
        }
        return format == idList ? IdaToPaths(data, paths) : DropFilesToPaths(data, paths);
    }
    return LastErrorHresult();
}

void ReadClipboardImage(ATL::CComPtr<IStream>& stream)
{
    // The V5 form is preferred because its header can describe alpha and a colour profile; the
    // plain DIB is the fallback.
    HANDLE data = ::GetClipboardData(CF_DIBV5);
    if (!data)
        data = ::GetClipboardData(CF_DIB);
    if (!data)
        ThrowErrorHr(IDS_FAILED_GET_CLIPBOARD_DATA, LastFailure());
    CreateStreamFromDib(stream, data);
}
