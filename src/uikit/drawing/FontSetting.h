#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

// The style bits of a font record.
namespace FontStyle {
enum Flags : DWORD
{
    BOLD = 1,
    ITALIC = 2,
    UNDERLINE = 4,
    STRIKEOUT = 8,
};
}  // namespace FontStyle

using CGdiplusFontPtr = std::shared_ptr<Gdiplus::Font>;

// A font as the settings store it: typeface, style and a LOGFONT height
// given for 96 DPI (negative: character height, positive: cell height, 0:
// the default height). Windows make their fonts from it at their own DPI.
class CSimpleFontSetting
{
public:
    CSimpleFontSetting() = default;
    CSimpleFontSetting(std::wstring face, DWORD style, int size)
        : m_face(std::move(face)), m_style(style), m_size(size)
    {
    }
    CSimpleFontSetting(const CSimpleFontSetting&) = default;
    CSimpleFontSetting& operator=(const CSimpleFontSetting&) = default;
    virtual ~CSimpleFontSetting() = default;

    virtual std::wstring GetFace() const { return m_face; }
    virtual DWORD GetStyle() const { return m_style; }
    virtual int GetSize() const { return m_size; }
    // Zeroes the LOGFONT and fills height, weight, italic, underline,
    // strikeout and the face (cut to 31 characters) from the getters.
    virtual void GetLogFont(LOGFONTW& logFont, int height) const;

    // The stored fields, case-sensitive face.
    bool operator==(const CSimpleFontSetting& other) const;
    // What the getters report, so that a face taken from a parent counts.
    bool IsSameFont(const CSimpleFontSetting& other) const;

    // Source 1: the icon-title font; any other: DEFAULT_GUI_FONT. A size of
    // 0 takes the system font's height at 96 DPI; with cellHeight a
    // character height is turned into the font's cell height.
    void InitFromSystemFont(int source, int size, bool cellHeight);
    // Points at 96 DPI; 0 for size 0 or when the font cannot be measured.
    int GetPointSize(bool cellHeight) const;
    int GetHeightForDpi(int dpi) const;
    // Zeroed when the font cannot be made or measured.
    void GetTextMetrics(TEXTMETRICW& metrics) const;

    // The caller owns the handle; null when the font cannot be made. A DPI
    // of 0 or less keeps the height.
    HFONT CreateFont(HFONT& font) const;
    HFONT CreateFont(HFONT& font, int height) const;
    HFONT CreateFontForDpi(HFONT& font, int dpi) const;
    HFONT CreateFontForDpi(HFONT& font, int dpi, int height) const;
    // Fills an empty holder only; a holder with a font is left as it is.
    void CreateGdiplusFont(CGdiplusFontPtr& font) const;
    void CreateGdiplusFont(CGdiplusFontPtr& font, int height) const;
    void CreateGdiplusFontForDpi(CGdiplusFontPtr& font, int dpi) const;
    void CreateGdiplusFontForDpi(CGdiplusFontPtr& font, int dpi, int height) const;

    std::wstring m_face;
    DWORD m_style = 0;
    int m_size = 0;
};

// A font that takes its typeface from a parent font (not owned) unless the
// user picked one of its own. Style and size are always its own.
class CSimpleFontSettingEx : public CSimpleFontSetting
{
public:
    CSimpleFontSettingEx() = default;
    CSimpleFontSettingEx(const CSimpleFontSettingEx&) = default;
    // Copies the parent link too; records that wire their own parents use
    // AssignKeepParent.
    CSimpleFontSettingEx& operator=(const CSimpleFontSettingEx&) = default;

    std::wstring GetFace() const override;

    // Face, style, size and m_useCustomFace; this record's parent stays.
    CSimpleFontSettingEx& AssignKeepParent(const CSimpleFontSettingEx& other);

    // Also compares the parent by identity.
    bool operator==(const CSimpleFontSettingEx& other) const;

    const CSimpleFontSetting* m_parent = nullptr;
    bool m_useCustomFace = false;
};
