/*
 * Checks that setting the wallpaper works both through the system parameter and through the active
 * desktop. The first test sets a real bitmap, reads the parameter back and restores the old value.
 * The second registers its own active desktop class in this process, scripts its answers, and
 * compares the calls it recorded and the error thrown. In that case the system parameter must stay
 * untouched.
 */
#include "shell/Wallpaper.h"

#include "resources/strings/shell.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

// Asks the system parameter, not the active desktop. The buffer starts zeroed, so a failed call
// gives an empty string.
std::wstring CurrentWallpaper()
{
    wchar_t path[MAX_PATH] = {};
    ::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

// A 1 x 1 blue 24-bit bitmap file.
std::string OnePixelBitmap()
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    // Bitmap colours are stored as blue, green, red. The fourth byte is padding, since each row
    // fills a multiple of four bytes.
    const BYTE pixel[4] = {255, 0, 0, 0};
    file.bfType = 0x4D42;
    // The headers take 14 and 40 bytes, so the pixel starts at 54 and the whole file is 58 bytes
    // long.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + sizeof(pixel);
    info.biSize = sizeof(info);
    info.biWidth = 1;
    info.biHeight = 1;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(reinterpret_cast<const char*>(pixel), sizeof(pixel));
    return bytes;
}

void SetWallpaperParameter(const std::wstring& path)
{
    ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()), SPIF_UPDATEINIFILE);
}

// Runs in the test prefix only; the old wallpaper is put back.
TEST(WallpaperTest, TheImageBecomesTheDesktopWallpaper)
{
    fvt_test::CTempDir dir;
    const std::wstring image = dir.WriteFile(L"wall.bmp", OnePixelBitmap());
    const std::wstring old = CurrentWallpaper();
    // The command's flags: AD_APPLY_ALL | AD_APPLY_BUFFERED_REFRESH.
    SetWallpaper(image, 0x17);
    const std::wstring now = CurrentWallpaper();
    // Restored while the temporary folder still exists, so the parameter is not left pointing at a
    // deleted image.
    SetWallpaperParameter(old);
    EXPECT_EQ(image, now);
}

// The active desktop as Windows documents it, which Wine's never is (its
// wallpaper methods answer E_NOTIMPL): it records what it was asked and
// answers as told. Registered in this process over the system's class.
class CStandInActiveDesktop : public IClassFactory
{
public:
    // The first methods of IActiveDesktop, in its order.
    struct IWallpaper : public IUnknown
    {
        // Callers reach these methods by their position after the three of IUnknown, so reordering
        // them would send a call to the wrong one.
        virtual HRESULT STDMETHODCALLTYPE ApplyChanges(DWORD flags) = 0;
        virtual HRESULT STDMETHODCALLTYPE GetWallpaper(PWSTR wallpaper, UINT length, DWORD flags) = 0;
        virtual HRESULT STDMETHODCALLTYPE SetWallpaper(PCWSTR wallpaper, DWORD reserved) = 0;
    };

    CStandInActiveDesktop()
    {
        // {75048700-EF1F-11D0-9888-006097DEACF9}
        const CLSID clsid = {0x75048700, 0xef1f, 0x11d0, {0x98, 0x88, 0x00, 0x60, 0x97, 0xde, 0xac, 0xf9}};
        // Lets COM find this object when the class is created in this process, which needs COM
        // initialized on the thread. The result is kept because a constructor cannot return it,
        // and the test asserts it before going on.
        m_registered = ::CoRegisterClassObject(clsid, static_cast<IClassFactory*>(this), CLSCTX_INPROC_SERVER,
                                               REGCLS_MULTIPLEUSE, &m_cookie);
    }
    // Revoked before the members are destroyed, so COM cannot hand out m_desktop after it is gone.
    ~CStandInActiveDesktop() { ::CoRevokeClassObject(m_cookie); }

    // Answers for the factory and the desktop alike, so both give the factory as their IUnknown.
    // No reference is counted here, as the counts are fixed.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        // {F490EB00-1240-11D1-9888-006097DEACF9}
        const IID wallpaper = {0xf490eb00, 0x1240, 0x11d1, {0x98, 0x88, 0x00, 0x60, 0x97, 0xde, 0xac, 0xf9}};
        if (iid == IID_IUnknown || iid == IID_IClassFactory)
            *out = static_cast<IClassFactory*>(this);
        else if (iid == wallpaper)
            *out = &m_desktop;
        else
            *out = nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The object lives in the test's scope, so references do not control its lifetime. The fixed
    // numbers are never 0, which would mean that it had been destroyed.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        // Every creation returns the same m_desktop, which lets the test read what was asked of
        // it. Aggregation is refused.
        return outer ? CLASS_E_NOAGGREGATION : QueryInterface(iid, out);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    HRESULT m_registered = E_FAIL;
    HRESULT m_setAnswer = S_OK;
    HRESULT m_applyAnswer = S_OK;
    std::wstring m_wallpaper;
    // Stays 0 until ApplyChanges is called, which is how the test sees that a failed set never got
    // that far.
    DWORD m_applied = 0;

private:
    struct CDesktop : IWallpaper
    {
        explicit CDesktop(CStandInActiveDesktop& owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return m_owner.QueryInterface(iid, out); }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP ApplyChanges(DWORD flags) override
        {
            // Recorded before answering, so a call that is told to fail still leaves its flags
            // behind.
            m_owner.m_applied = flags;
            return m_owner.m_applyAnswer;
        }
        STDMETHODIMP GetWallpaper(PWSTR, UINT, DWORD) override { return E_NOTIMPL; }
        STDMETHODIMP SetWallpaper(PCWSTR wallpaper, DWORD) override
        {
            m_owner.m_wallpaper = wallpaper;
            return m_owner.m_setAnswer;
        }
        CStandInActiveDesktop& m_owner;
    };

    // Holds a reference to this very object, so a copy of the outer class would still record into
    // the original.
    CDesktop m_desktop{*this};
    DWORD m_cookie = 0;
};

// On Windows the active desktop sets and applies the wallpaper itself: the
// system parameter is left to it, and its failures are reported.
TEST(WallpaperTest, AWorkingActiveDesktopSetsAndApplies)
{
    const std::wstring old = CurrentWallpaper();
    // When setting is refused, the changes are not applied and applied stays 0. When applying
    // fails, the wallpaper was already set and the flags 0x17 were passed on, but the error is the
    // one for applying.
    struct Case
    {
        HRESULT set;
        HRESULT apply;
        UINT error;
        DWORD applied;
    } cases[] = {
        {S_OK, S_OK, 0, 0x17},
        {E_ACCESSDENIED, S_OK, IDS_FAILED_SET_WALLPAPER, 0},
        {S_OK, E_FAIL, IDS_FAILED_APPLY_DESKTOP_CHANGES, 0x17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.set << " " << c.apply);
        // A new object for each case starts with empty records, and its registration ends with the
        // loop body, before the next one is made.
        CStandInActiveDesktop desktop;
        ASSERT_EQ(S_OK, desktop.m_registered);
        desktop.m_setAnswer = c.set;
        desktop.m_applyAnswer = c.apply;
        EXPECT_EQ(c.error, fvt_test::ThrownId([] { SetWallpaper(L"C:\\wall.bmp", 0x17); }));
        EXPECT_EQ(L"C:\\wall.bmp", desktop.m_wallpaper);
        EXPECT_EQ(c.applied, desktop.m_applied);
        EXPECT_EQ(old, CurrentWallpaper()) << "the parameter is the active desktop's business";
    }
}

}  // namespace
