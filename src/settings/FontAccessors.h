#pragma once

#include "uikit/bound_controls/SettingAccessor.h"
#include "uikit/drawing/FontSetting.h"

#include <string>

// The fields of a font record that the Design page's controls edit, as the
// settings file names them. The face is the record's own ("Face"), also
// while it takes the face in effect from its parent.

constexpr CSettingAccessor<CSimpleFontSettingEx, std::wstring> FontFaceAccessor()
{
    return {[](const CSimpleFontSettingEx& font) { return font.m_face; },
            [](CSimpleFontSettingEx& font, std::wstring face) { font.m_face = std::move(face); }};
}

constexpr CSettingAccessor<CSimpleFontSettingEx, DWORD> FontStyleAccessor()
{
    return {[](const CSimpleFontSettingEx& font) { return font.m_style; },
            [](CSimpleFontSettingEx& font, DWORD style) { font.m_style = style; }};
}

constexpr CSettingAccessor<CSimpleFontSettingEx, int> FontSizeAccessor()
{
    return {[](const CSimpleFontSettingEx& font) { return font.m_size; },
            [](CSimpleFontSettingEx& font, int size) { font.m_size = size; }};
}

constexpr CSettingAccessor<CSimpleFontSettingEx, bool> FontUseCustomFaceAccessor()
{
    return {[](const CSimpleFontSettingEx& font) { return font.m_useCustomFace; },
            [](CSimpleFontSettingEx& font, bool use) { font.m_useCustomFace = use; }};
}
