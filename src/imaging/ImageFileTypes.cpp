#include "imaging/ImageFileTypes.h"

#include "foundation/Exception.h"

#include <string>

namespace {

constexpr int kTypeCount = 7;

struct CFileType
{
    UINT nameId;
    const wchar_t* patterns;
};

constexpr CFileType kTypes[kTypeCount] = {
    {53459, L"*.jpg;*.jpeg;*.jpe;*.jfif"},
    {53460, L"*.png"},
    {53462, L"*.gif"},
    {53464, L"*.tif;*.tiff"},
    {53465, L"*.bmp;*.dib"},
    {53466, L"*.ico"},
    {53467, L"*.hdp;*.wdp"},
};

// "All types" and "All files" belong to the same set and load with it, so a
// missing text shows on the first call.
constexpr UINT kAllTypesId = 53457;
constexpr UINT kAllFilesId = 53458;

struct CFileTypeNames
{
    CFileTypeNames()
    {
        LoadResourceString(allTypes, kAllTypesId);
        LoadResourceString(allFiles, kAllFilesId);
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
    static const CFileTypeNames names;
    return IsType(index) ? names.names[index].c_str() : nullptr;
}

const wchar_t* GetSaveFormatPattern(int index)
{
    return IsType(index) ? kTypes[index].patterns : nullptr;
}
