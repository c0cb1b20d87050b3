#include "shell/Wallpaper.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/LastFailure.h"

#include <shlobj.h>

// The first methods of IActiveDesktop, the ones called here: the platform
// headers declare the interface only together with the internet headers.
// Not in the unnamed namespace, where the compiler would take these pure
// methods for the final ones and never call the object's.
struct IActiveDesktopWallpaper : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE ApplyChanges(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWallpaper(PWSTR wallpaper, UINT length, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWallpaper(PCWSTR wallpaper, DWORD reserved) = 0;
};

namespace {

// {75048700-EF1F-11D0-9888-006097DEACF9}
const CLSID kClsidActiveDesktop = {0x75048700, 0xef1f, 0x11d0, {0x98, 0x88, 0x00, 0x60, 0x97, 0xde, 0xac, 0xf9}};
// {F490EB00-1240-11D1-9888-006097DEACF9}
const IID kIidActiveDesktop = {0xf490eb00, 0x1240, 0x11d1, {0x98, 0x88, 0x00, 0x60, 0x97, 0xde, 0xac, 0xf9}};

void SetWallpaperParameter(const std::wstring& path)
{
    if (!::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()),
                                 SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
        ThrowErrorHr(IDS_FAILED_SET_WALLPAPER, LastFailure(), path);
}

}  // namespace

void SetWallpaper(const std::wstring& path, DWORD applyFlags)
{
    ATL::CComPtr<IActiveDesktopWallpaper> desktop;
    const HRESULT created = ::CoCreateInstance(kClsidActiveDesktop, nullptr, CLSCTX_INPROC_SERVER, kIidActiveDesktop,
                                               reinterpret_cast<void**>(&desktop));
    if (FAILED(created))
        ThrowComCreateError(created, L"CLSID_ActiveDesktop");
    HRESULT hr = desktop->SetWallpaper(path.c_str(), 0);
    if (hr == E_NOTIMPL)
        return SetWallpaperParameter(path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_SET_WALLPAPER, hr, path);
    hr = desktop->ApplyChanges(applyFlags);
    if (hr == E_NOTIMPL)
        return SetWallpaperParameter(path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_APPLY_DESKTOP_CHANGES, hr, ToHexString(applyFlags));
}
