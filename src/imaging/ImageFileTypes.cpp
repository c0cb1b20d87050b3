/*
 * Looks up a file type's display name and wildcard pattern by index. Patterns come straight from a
 * constant table, while names are read from the string resources once, into a static object that
 * later calls share.
 */
#include "imaging/ImageFileTypes.h"

#include "foundation/Exception.h"
#include "resources/strings/imaging.h"

#include <string>

namespace {

constexpr int kTypeCount = 7;

struct CFileType
{
    UINT nameId;
    const wchar_t* patterns;
};

constexpr CFileType kTypes[kTypeCount] = {
    {IDS_JPEG_FILES, L"*.jpg;*.jpeg;*.jpe;*.jfif"},
    {IDS_PNG_FILES, L"*.png"},
    {IDS_GIF_FILES, L"*.gif"},
    {IDS_TIFF_FILES, L"*.tif;*.tiff"},
    {IDS_BMP_FILES, L"*.bmp;*.dib"},
    {IDS_ICO_FILES, L"*.ico"},
    {IDS_HD_PHOTO_FILES, L"*.hdp;*.wdp"},
};

// "All types" and "All files" belong to the same set and load with it, so a
// missing text shows on the first call.
struct CFileTypeNames
{
    CFileTypeNames()
    {
        LoadResourceString(allTypes, IDS_ALL_TYPES);
        LoadResourceString(allFiles, IDS_ALL_FILES);
        for (int i = 0; i < kTypeCount; ++i)
            LoadResourceString(names[i], kTypes[i].nameId);
    }

    std::wstring allTypes;
    std::wstring allFiles;
    std::wstring names[kTypeCount];
};

bool IsType(int index)
{
    return index >= 0 && index < kTypeCount;
}

}  // namespace

const wchar_t* GetSaveFormatFilter(int index)
{
    // Built on the first call, whatever the index. If loading a text throws, the static stays
    // uninitialised and the next call builds it again. The returned pointers stay valid because
    // the strings never change afterwards.
    static const CFileTypeNames names;
    return IsType(index) ? names.names[index].c_str() : nullptr;
}

const wchar_t* GetSaveFormatPattern(int index)
{
    return IsType(index) ? kTypes[index].patterns : nullptr;
}
