#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/FileBuffer.h"
#include "imaging/GlobalMemory.h"
#include "imaging/Img.h"

#include <objidl.h>
#include <windows.h>

// Holds the clipboard open for a window (null: for the thread) and closes
// it when it goes.
class CClipboardOpener
{
public:
    CClipboardOpener() = default;
    // With throwOnFailure, a clipboard that cannot be opened is
    // IDS_FAILED_OPEN_CLIPBOARD.
    CClipboardOpener(HWND window, bool throwOnFailure);
    virtual ~CClipboardOpener();
    CClipboardOpener(const CClipboardOpener&) = delete;
    CClipboardOpener& operator=(const CClipboardOpener&) = delete;

    // Opens only when not open yet; true when open afterwards.
    bool Open(HWND window, bool throwOnFailure);
    void Close();
    bool IsOpen() const { return m_opened; }

private:
    HWND m_window = nullptr;
    bool m_opened = false;
};

// The clipboard, open for the object's lifetime (IDS_FAILED_OPEN_CLIPBOARD
// when it cannot be).
class CClipboard : public CClipboardOpener
{
public:
    explicit CClipboard(HWND window) : CClipboardOpener(window, true) {}

    // Replaces the clipboard's content by the image as CF_DIBV5 (alpha
    // kept) and CF_DIB (laid over the background). Both blocks are built
    // before the clipboard is touched.
    static void SetImage(HWND window, const CImg& image, bool embedProfile, COLORREF background);
};

// Calls on the open clipboard; failures carry the last Win32 error.
void EmptyClipboardOrThrow();                             // IDS_FAILED_EMPTY_CLIPBOARD
void SetClipboardDataOrThrow(UINT format, HANDLE data);   // IDS_FAILED_SET_CLIPBOARD_DATA
// The clipboard owns the block once it is set; on failure the holder keeps it.
void SetClipboardDataOrThrow(UINT format, CGlobalMemory& data);
// IDS_FAILED_REGISTER_CLIPBOARD_FORMAT when the name cannot be registered.
void SetClipboardDataOrThrow(const wchar_t* formatName, CGlobalMemory& data);

// "Preferred DropEffect": DROPEFFECT_COPY marks copied files, DROPEFFECT_MOVE
// cut ones.
void SetPreferredDropEffect(DWORD effect);
// DROPEFFECT_COPY when the clipboard does not hold the format.
HRESULT GetPreferredDropEffect(DWORD& effect);
DWORD GetPreferredDropEffectOrThrow();  // IDS_FAILED_GET_PREFERRED_DROP_EFFECT
// False for copy, true for move; any other effect is
// IDS_DROP_EFFECT_NOT_SUPPORTED.
bool IsPreferredDropEffectMove();

// The paths of the first "Shell IDList Array" or CF_HDROP in the
// clipboard's order whose data can be had. 0x8007058A when the opener holds
// the clipboard closed; success with no paths when neither format is there.
HRESULT ReadClipboardPaths(const CClipboardOpener& opener, CStringList& paths);

// CF_DIBV5, else CF_DIB, of the open clipboard as a BMP file stream
// (IDS_FAILED_GET_CLIPBOARD_DATA when neither is there).
void ReadClipboardImage(ATL::CComPtr<IStream>& stream);
