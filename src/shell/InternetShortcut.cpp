/*
 * Writes and reads internet shortcut files by driving the shell's shortcut COM object. Writing
 * sets the URL on a fresh object and then saves it through IPersistFile; reading loads the file
 * into a fresh object first and then asks it for the URL.
 */
#include "shell/InternetShortcut.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/PersistFile.h"

#include <isguids.h>

// Ties the interface to its IID so that __uuidof works on the type.
__CRT_UUID_DECL(IUniformResourceLocatorW, 0xCABB0DA0, 0xDA57, 0x11CF, 0x99, 0x74, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x62)

namespace {

const wchar_t kShortcutClassName[] = L"CLSID_InternetShortcut";
const wchar_t kLocatorPersistCast[] = L"IUniformResourceLocatorW -> IPersistFile";

void CreateInternetShortcut(ATL::CComPtr<IUniformResourceLocatorW>& shortcut)
{
    const HRESULT hr = shortcut.CoCreateInstance(CLSID_InternetShortcut);
    if (FAILED(hr))
        ThrowComCreateError(hr, kShortcutClassName);
}

// What a whole file holds: the URL's line, or its key alone for a URL the
// platform may write in another form (one with letters beyond ASCII).
std::string UrlLine(const std::wstring& url)
{
    std::string line = "URL=";
    for (const wchar_t c : url) {
        // One character outside printable ASCII discards what was gathered: "ab" gives "URL=ab",
        // but "a" followed by U+00E9 gives the bare key.
        if (c < 0x20 || c > 0x7E)
            return "URL=";
        line += static_cast<char>(c);
    }
    return line;
}

}  // namespace

void WriteInternetShortcut(const std::wstring& path, const std::wstring& url)
{
    ATL::CComPtr<IUniformResourceLocatorW> shortcut;
    CreateInternetShortcut(shortcut);
    const HRESULT hr = shortcut->SetURL(url.c_str(), 0);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_SET_URL_SHORTCUT, hr);
    SaveThroughPersistFile(shortcut, kLocatorPersistCast, path, UrlLine(url));
}

void LoadInternetShortcut(ATL::CComPtr<IUniformResourceLocatorW>& shortcut, const std::wstring& path)
{
    CreateInternetShortcut(shortcut);
    LoadThroughPersistFile(shortcut, kLocatorPersistCast, path);
}

void ReadInternetShortcutUrl(std::wstring& url, const std::wstring& path)
{
    url.clear();
    ATL::CComPtr<IUniformResourceLocatorW> shortcut;
    LoadInternetShortcut(shortcut, path);
    LPWSTR text = nullptr;
    HRESULT hr = shortcut->GetURL(&text);
    // S_FALSE passes SUCCEEDED, so a shortcut without a URL has to be turned into a failure here.
    if (hr == S_FALSE)
        hr = E_FAIL;
    if (SUCCEEDED(hr) && text)
        url = text;
    ::CoTaskMemFree(text);
    // Thrown after the text is freed, so the failure path does not leak it; CoTaskMemFree accepts
    // null.
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_URL_SHORTCUT, hr);
}
