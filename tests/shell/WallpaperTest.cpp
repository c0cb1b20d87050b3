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

// A 1 x 1 blue 24-bit bitmap file.
std::string OnePixelBitmap()
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const BYTE pixel[4] = {255, 0, 0, 0};
    file.bfType = 0x4D42;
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
    SetWallpaperParameter(old);
    EXPECT_EQ(image, now);
}

}  // namespace
