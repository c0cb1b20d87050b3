/*
 * Collects the font families for the face combo: GDI calls AddFace for each font it finds, and
 * AddFace keeps the vector sorted and free of duplicates as it grows. The vector's address travels
 * through the callback's LPARAM.
 */
#include "settings_dialog/ComboBoxFontFace.h"

#include <shlwapi.h>

#include <algorithm>

namespace {

bool LogicalLess(const std::wstring& a, const std::wstring& b)
{
    return ::StrCmpLogicalW(a.c_str(), b.c_str()) < 0;
}

int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM parameter)
{
    auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(parameter);
    const std::wstring face = font->lfFaceName;
    // A skipped font returns 1 as well, because 0 would stop the whole enumeration.
    if (face.empty() || face.front() == L'@' || (fontType & RASTER_FONTTYPE))
        return 1;
    // Inserted at its sorted place; a name the order counts as equal (the
    // same family under another character set) is there already.
    const auto place = std::lower_bound(faces.begin(), faces.end(), face, LogicalLess);
    if (place == faces.end() || LogicalLess(face, *place))
        faces.insert(place, face);
    return 1;
}

}  // namespace

std::vector<std::wstring> EnumFontFaces()
{
    std::vector<std::wstring> faces;
    const HDC screen = ::GetDC(nullptr);
    if (!screen)
        return faces;
    LOGFONTW all{};
    // With the face name left empty, this character set makes GDI report the families of all
    // character sets.
    all.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen, &all, &AddFace, reinterpret_cast<LPARAM>(&faces), 0);
    ::ReleaseDC(nullptr, screen);
    return faces;
}

std::wstring HorizontalFace(const std::wstring& face)
{
    return !face.empty() && face.front() == L'@' ? face.substr(1) : face;
}
