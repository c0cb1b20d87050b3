// Writes every picture of the program into the folder given: "imgID.png" for
// the images, the raw resources of each icon group with "icoID.rc" naming
// them (WinFormats.h), and for each toolbar its strip
// "bmpID.bmp" and "tbID.bin", the words of its TOOLBAR resource (windres's
// own TOOLBAR statement writes 32-bit fields).
// Usage: picture_generator OUTPUT_FOLDER
#include "Pictures.h"
#include "WinFormats.h"

#include <cstdio>
#include <string>

namespace {

bool SaveToolbar(const std::wstring& path, const std::vector<int>& commands)
{
    std::vector<unsigned short> words = {1, 16, 16, static_cast<unsigned short>(commands.size())};
    for (int id : commands)
        words.push_back(static_cast<unsigned short>(id));
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(words.data(), sizeof(words[0]), words.size(), file) == words.size();
    return std::fclose(file) == 0 && written;
}

bool Fail(const std::wstring& path)
{
    std::fwprintf(stderr, L"cannot write %ls\n", path.c_str());
    return false;
}

bool WritePictures(const std::wstring& folder)
{
    std::vector<CPicture> pictures;
    AddRenderPictures(pictures);
    AddPanelPictures(pictures);
    AddAddressBarPictures(pictures);
    for (const CPicture& picture : pictures) {
        const std::wstring path = folder + L"/img" + std::to_wstring(picture.id) + L".png";
        if (!picture.draw().SavePng(path))
            return Fail(path);
    }
    std::vector<CIconPicture> icons;
    std::vector<CBitmapPicture> bitmaps;
    AddCommandPictures(icons, bitmaps);
    AddFramePictures(icons);
    AddAddressBarIcons(icons);
    for (const CIconPicture& icon : icons)
        if (!SaveIconGroup(folder, icon.id, icon.FirstImage(), icon.draw()))
            return Fail(folder + L"/ico" + std::to_wstring(icon.id));
    for (const CBitmapPicture& bitmap : bitmaps) {
        const std::wstring strip = folder + L"/bmp" + std::to_wstring(bitmap.id) + L".bmp";
        const std::wstring toolbar = folder + L"/tb" + std::to_wstring(bitmap.id) + L".bin";
        if (!SaveBmp(strip, bitmap.draw()))
            return Fail(strip);
        if (!SaveToolbar(toolbar, bitmap.commands))
            return Fail(toolbar);
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: picture_generator OUTPUT_FOLDER\n");
        return 2;
    }
    return WritePictures(argv[1]) ? 0 : 1;
}
