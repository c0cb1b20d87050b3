#include "shell/Wallpaper.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

std::wstring CurrentWallpaper()
{
    wchar_t path[MAX_PATH] = {};
    ::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

void SetWallpaperParameter(const std::wstring& path)
{
    ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()), SPIF_UPDATEINIFILE);
}

// Runs in the test prefix only; the old wallpaper is put back.
TEST(WallpaperTest, TheImageBecomesTheDesktopWallpaper)
{
    fvt_test::CTempDir dir;
    const std::wstring image = dir.WriteFile(L"wall.bmp", "BM");
    const std::wstring old = CurrentWallpaper();
    // The command's flags: AD_APPLY_ALL | AD_APPLY_BUFFERED_REFRESH.
    SetWallpaper(image, 0x17);
    const std::wstring now = CurrentWallpaper();
    SetWallpaperParameter(old);
    EXPECT_EQ(image, now);
}

}  // namespace
