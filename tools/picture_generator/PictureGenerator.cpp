// Writes every picture of the program as "imgID.png" into the folder given.
// Usage: picture_generator OUTPUT_FOLDER
#include "Pictures.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: picture_generator OUTPUT_FOLDER\n");
        return 2;
    }
    std::vector<CPicture> pictures;
    AddRenderPictures(pictures);
    for (const CPicture& picture : pictures) {
        const std::wstring path = std::wstring(argv[1]) + L"/img" + std::to_wstring(picture.id) + L".png";
        if (!picture.draw().SavePng(path)) {
            std::fwprintf(stderr, L"cannot write %ls\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
