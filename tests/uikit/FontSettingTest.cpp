/*
 * Checks font settings that may take their face from a parent: which face they report, how copying
 * and comparing treat the parent link, and how sizes convert between DPIs, points and cell or
 * character heights. Parents are linked by address, so the tests keep them as locals declared
 * before the settings that point to them. Fonts made from a setting are read back through GDI or
 * GDI+ to see what was really asked for.
 */
#include "uikit/drawing/FontSetting.h"

#include "uikit/windows/Dpi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The result refers to the parent rather than holding a copy, so the parent must outlive it.
CSimpleFontSettingEx MakeEx(const wchar_t* face, const CSimpleFontSetting* parent, bool useCustomFace)
{
    CSimpleFontSettingEx font;
    font.m_face = face;
    font.m_parent = parent;
    font.m_useCustomFace = useCustomFace;
    return font;
}

LOGFONTW LogFontOf(HFONT font)
{
    LOGFONTW logFont{};
    GetObjectW(font, sizeof(logFont), &logFont);
    return logFont;
}

}  // namespace

TEST(CSimpleFontSettingEx, FollowsParentsUnlessItHasACustomFace)
{
    const CSimpleFontSettingEx a = MakeEx(L"Alpha", nullptr, false);
    const CSimpleFontSettingEx b = MakeEx(L"", &a, false);
    // Neither c nor b has a custom face, so the lookup runs from c through b to a, and "Gamma" is
    // never reported.
    const CSimpleFontSettingEx c = MakeEx(L"Gamma", &b, false);
    const CSimpleFontSettingEx customEmpty = MakeEx(L"", &a, true);
    const CSimpleFontSettingEx custom = MakeEx(L"Own", &c, true);
    const CSimpleFontSettingEx orphan = MakeEx(L"Orphan", nullptr, false);
    const CSimpleFontSettingEx orphanCustom = MakeEx(L"Orphan", nullptr, true);
    // The lookup goes one step up, to custom, and ends there. It does not go on to c, which would
    // have given "Alpha".
    const CSimpleFontSettingEx underCustom = MakeEx(L"X", &custom, false);

    const struct
    {
        const char* name;
        const CSimpleFontSettingEx& font;
        const wchar_t* face;
    } cases[] = {
        {"parent's face over its own", b, L"Alpha"},
        {"chain of parents", c, L"Alpha"},
        {"custom face, even empty", customEmpty, L""},
        {"custom face", custom, L"Own"},
        {"no parent", orphan, L"Orphan"},
        {"no parent, custom", orphanCustom, L"Orphan"},
        {"chain stops at a custom face", underCustom, L"Own"},
    };
    // Inside the loop c is a table row and hides the setting c declared above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.font.GetFace(), c.face);
    }
}

TEST(CSimpleFontSettingEx, CopiesEitherWithOrWithoutTheParentLink)
{
    const CSimpleFontSetting x(L"X", 0, 0);
    const CSimpleFontSetting y(L"Y", 0, 0);
    CSimpleFontSettingEx source = MakeEx(L"Source", &x, true);
    source.m_style = FontStyle::BOLD;
    source.m_size = -12;

    CSimpleFontSettingEx kept = MakeEx(L"", &y, false);
    kept.AssignKeepParent(source);
    EXPECT_EQ(kept.m_parent, &y);
    EXPECT_EQ(kept.m_face, L"Source");
    EXPECT_EQ(kept.m_style, DWORD(FontStyle::BOLD));
    EXPECT_EQ(kept.m_size, -12);
    EXPECT_TRUE(kept.m_useCustomFace);
    // The copied fields match, so the parent is what differs: &y here against &x in the source.
    // The parent link therefore counts in this comparison.
    EXPECT_FALSE(kept == source);

    CSimpleFontSettingEx copied = MakeEx(L"", &y, false);
    copied = source;
    EXPECT_EQ(copied.m_parent, &x);
    EXPECT_TRUE(copied == source);
}

TEST(CSimpleFontSetting, ComparesFieldsOrWhatTheGettersReport)
{
    const CSimpleFontSetting parent(L"Face", 0, 0);
    const CSimpleFontSettingEx child = MakeEx(L"face", &parent, false);
    const CSimpleFontSetting plain(L"Face", 0, 0);

    // The cast picks the base class's operator, which compares stored fields: "face" against
    // "Face" differs by case. IsSameFont asks the getters instead, and the child reports its
    // parent's "Face".
    EXPECT_FALSE(static_cast<const CSimpleFontSetting&>(child) == plain);
    EXPECT_TRUE(child.IsSameFont(plain));
    EXPECT_FALSE(CSimpleFontSetting(L"face", 0, 0) == plain);
    EXPECT_FALSE(CSimpleFontSetting(L"Face", 1, 0) == plain);
    EXPECT_FALSE(CSimpleFontSetting(L"Face", 0, 1) == plain);
}

TEST(CSimpleFontSetting, FillsALogFontFromTheGetters)
{
    // lfFaceName has room for 32 characters with the terminator, so a 40-character face must be
    // cut to 31.
    const CSimpleFontSetting parent(std::wstring(40, L'p'), 0, 0);
    CSimpleFontSettingEx font = MakeEx(L"Own", &parent, false);
    font.m_style = FontStyle::UNDERLINE | FontStyle::STRIKEOUT;
    LOGFONTW logFont;
    // Junk in the buffer reveals members that GetLogFont leaves unset: lfCharSet and lfQuality can
    // be 0 below only if the call wrote them.
    std::memset(&logFont, 0x5A, sizeof(logFont));
    font.GetLogFont(logFont, -17);

    EXPECT_EQ(logFont.lfHeight, -17);
    EXPECT_EQ(logFont.lfWeight, 400);
    EXPECT_EQ(logFont.lfItalic, 0);
    EXPECT_EQ(logFont.lfUnderline, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 1);
    EXPECT_EQ(logFont.lfCharSet, 0);
    EXPECT_EQ(logFont.lfQuality, 0);
    EXPECT_EQ(std::wstring(logFont.lfFaceName), std::wstring(31, L'p'));

    // The same structure is filled again, so the underline flag left at 1 by the first call must
    // go back to 0.
    font.m_style = FontStyle::BOLD | FontStyle::ITALIC;
    font.GetLogFont(logFont, 0);
    EXPECT_EQ(logFont.lfWeight, 700);
    // Italic is stored as 255, not 1, so code reading it should test for nonzero rather than
    // compare with TRUE.
    EXPECT_EQ(logFont.lfItalic, 255);
    EXPECT_EQ(logFont.lfUnderline, 0);
}

TEST(CSimpleFontSetting, ConvertsHeightsAndPointSizes)
{
    // Heights scale from 96 DPI and keep their sign: -12 * 144 / 96 = -18. A DPI of 0 means no
    // scaling.
    EXPECT_EQ(CSimpleFontSetting(L"", 0, -12).GetHeightForDpi(144), -18);
    EXPECT_EQ(CSimpleFontSetting(L"", 0, -12).GetHeightForDpi(0), -12);

    // A positive size is a cell height and a negative one a character height, as in LOGFONTW. When
    // the flag asks for the kind that is stored, plain arithmetic is enough: 16 * 72 / 96 = 12 and
    // 12 * 72 / 96 = 9.
    EXPECT_EQ(CSimpleFontSetting(L"", 0, 16).GetPointSize(true), 12);
    EXPECT_EQ(CSimpleFontSetting(L"", 0, -12).GetPointSize(false), 9);
    EXPECT_EQ(CSimpleFontSetting(L"", 0, 0).GetPointSize(true), 0);
    EXPECT_EQ(CSimpleFontSetting(L"", 0, 0).GetPointSize(false), 0);

    // A cell height asked for as a character height is measured.
    const CSimpleFontSetting cell(L"Liberation Sans", 0, 16);
    TEXTMETRICW metrics;
    cell.GetTextMetrics(metrics);
    ASSERT_GT(metrics.tmHeight, 0);
    // Character height is cell height without internal leading. With a height of 16 and a leading
    // of 4, for example, 12 * 72 / 96 gives 9 points.
    EXPECT_EQ(cell.GetPointSize(false), MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, 96));
}

TEST(CSimpleFontSetting, MakesFontsForADpi)
{
    const CSimpleFontSetting setting(L"Liberation Sans", FontStyle::ITALIC, -12);
    const struct
    {
        int dpi;
        LONG height;
    } cases[] = {{0, -12}, {-1, -12}, {96, -12}, {144, -18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        HFONT font = nullptr;
        ASSERT_NE(setting.CreateFontForDpi(font, c.dpi), nullptr);
        // The description is copied out first, so the font can be deleted before the expectations
        // run.
        const LOGFONTW logFont = LogFontOf(font);
        DeleteObject(font);
        EXPECT_EQ(logFont.lfHeight, c.height);
        EXPECT_EQ(logFont.lfItalic, 255);
        EXPECT_STREQ(logFont.lfFaceName, L"Liberation Sans");
    }
    HFONT font = nullptr;
    // The third argument replaces the stored size before scaling: -10 * 192 / 96 = -20, where the
    // setting's own -12 would have given -24.
    setting.CreateFontForDpi(font, 192, -10);
    EXPECT_EQ(LogFontOf(font).lfHeight, -20);
    DeleteObject(font);
}

TEST(CSimpleFontSetting, TakesTheSystemFontAt96Dpi)
{
    LOGFONTW system{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(system), &system, 0));

    // The starting face and underline must both be overwritten, which shows that the system font
    // replaces the old values instead of merging with them.
    CSimpleFontSetting font(L"Before", FontStyle::UNDERLINE, 0);
    font.InitFromSystemFont(1, 0, false);
    EXPECT_EQ(font.m_face, system.lfFaceName);
    EXPECT_EQ(font.m_size, system.lfHeight);
    EXPECT_EQ(font.m_style & FontStyle::UNDERLINE, 0u);

    // Read as if the screen were at 120 DPI.
    CDpi dpi;
    dpi.Create();
    // The object is not passed to the font; InitFromSystemFont has to pick up this value by
    // itself. A system height of -15 would then become -15 * 96 / 120 = -12.
    dpi.m_dpiY = 120;
    font.InitFromSystemFont(1, 0, false);
    EXPECT_EQ(font.m_size, MulDiv(system.lfHeight, 96, 120));

    font.InitFromSystemFont(0, -15, false);
    // A height given by the caller is taken as it stands. The 120 DPI set above is still in force,
    // yet -15 is not scaled.
    EXPECT_EQ(font.m_size, -15);

    // A character height becomes the cell height of the font it makes.
    font.InitFromSystemFont(0, -15, true);
    const CSimpleFontSetting measured(font.m_face, font.m_style, -15);
    TEXTMETRICW metrics;
    measured.GetTextMetrics(metrics);
    // The stored size turns positive because it now means a cell height. Keeping the minus sign
    // would make GDI read it as a character height.
    EXPECT_EQ(font.m_size, metrics.tmHeight);
    EXPECT_GT(font.m_size, 0);
}

TEST(CSimpleFontSetting, FillsOnlyAnEmptyGdiplusHolder)
{
    const CSimpleFontSetting setting(L"Liberation Sans", FontStyle::BOLD, -12);

    CGdiplusFontPtr font;
    setting.CreateGdiplusFontForDpi(font, 192);
    ASSERT_TRUE(font);
    const Gdiplus::Font* first = font.get();
    // The holder is already filled, so this call must leave it alone even though it asks for
    // another DPI. A caller that wants a new font has to reset the holder first.
    setting.CreateGdiplusFont(font);
    EXPECT_EQ(font.get(), first);
    EXPECT_EQ(font->GetStyle() & Gdiplus::FontStyleBold, Gdiplus::FontStyleBold);
    font.reset();
}
