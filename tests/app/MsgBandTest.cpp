/*
 * Checks the message band's text, its visibility and its drawing. The text is built from two
 * lists, the shown and the listed targets, with the current navi explaining an empty view or a
 * search error. A fake host hands these to the band, and a test changes the host's fields and then
 * calls UpdateText, since the band works from the text it last built. Visibility is a separate
 * step that also reports whether anything changed. The drawing tests lay the band out on a small
 * scene and read the pixels back.
 */
#include "app/MsgBand.h"
#include "resources/strings/app.h"

#include "app/MsgBandHost.h"
#include "archive/FileItem.h"
#include "document/Navi.h"
#include "foundation/ResString.h"
#include "imaging/Img.h"
#include "settings/CurrentSetting.h"
#include "settings/SearchText.h"
#include "settings/Setting.h"
#include "support/HiddenWindow.h"
#include "../uikit/RectText.h"
#include "GpuFixture.h"
#include "TestScene.h"
#include "render/dx/DxDevice.h"
#include "render/textures/RenderResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Folders come first, then files, and the tests pick items by index on that basis. Each call makes
// new objects, so two lists from two calls share no target.
fvt::CTargets MakeTargets(int folders, int files)
{
    fvt::CTargets targets;
    for (int i = 0; i < folders + files; ++i) {
        auto item = std::make_shared<CFileItem>();
        item->SetFolder(i < folders);
        auto target = std::make_shared<fvt::CTarget>();
        target->m_item = item;
        targets.push_back(target);
    }
    return targets;
}

fvt::CMsgBandTexts StringTableTexts()
{
    // Filled by position, so the order must match the members of CMsgBandTexts. The entries are of
    // the same kind, and two swapped ones would still compile.
    return {CResString(IDS_BAND_OK).Get(),     CResString(IDS_COUNT_FOLDER).Get(), CResString(IDS_COUNT_FOLDERS).Get(),
            CResString(IDS_COUNT_FILE).Get(),   CResString(IDS_COUNT_FILES).Get(),  CResString(IDS_COUNT_SEPARATOR).Get()};
}

fvt::CNaviPtr NaviWithSearch(const std::wstring& pattern, DWORD flags)
{
    auto navi = std::make_shared<fvt::CNavi>();
    navi->m_searchFilter = std::make_shared<fvt::CSearchText>(true, flags, L"", pattern);
    return navi;
}

// Compares rectangles as text, so a failure prints the coordinates. As a macro it reports the line
// of the test that used it.
#define EXPECT_RECT_EQ(expected, actual) EXPECT_EQ(fvt_test::RectText(expected), fvt_test::RectText(actual))

// The view's lists as plain vectors, so each count case is one line.
class CTestBandHost : public fvt::IMsgBandHost
{
public:
    // Returns the member itself, so a list that a test replaces is the one the band sees at its
    // next update.
    const fvt::CTargets& GetBandShownTargets() const override { return m_shown; }
    const fvt::CTargets& GetBandListedTargets() const override { return m_listed; }
    fvt::CNaviPtr GetBandNavi() const override { return m_navi; }
    HWND GetMenuPanelWindow() const override { return m_menuPanel; }
    HWND GetAddressBarWindow() const override { return m_addressBar; }

    fvt::CTargets m_shown;
    fvt::CTargets m_listed;
    fvt::CNaviPtr m_navi;
    // Null stands for a panel or an address bar that does not exist; tests that need one put a
    // real window here.
    HWND m_menuPanel = nullptr;
    HWND m_addressBar = nullptr;
};

}  // namespace

TEST(MsgBandText, CountsAndTheSearchCondition)
{
    const fvt::CTargets listed = MakeTargets(3, 10);
    // Three folders of its own plus listed[3] to listed[8], the first six files of the ten. The
    // folders are other objects than the listed ones and still count as 3 / 3, so the text goes by
    // numbers and not by identity.
    fvt::CTargets sixShown = MakeTargets(3, 0);
    for (int i = 0; i < 6; ++i)
        sixShown.push_back(listed[3 + i]);
    // Leaves out the first target, which is a folder: 2 of 3 folders remain and the ten files
    // stay.
    const fvt::CTargets foldersHidden(listed.begin() + 1, listed.end());
    const struct
    {
        const char* name;
        fvt::CTargets shown;
        fvt::CTargets listed;
        fvt::CNaviPtr navi;
        std::wstring text;
    } cases[] = {
        {"all shown", listed, listed, nullptr, L"3 / 3 folders, 10 / 10 files\nOK"},
        {"no folders", MakeTargets(0, 4), MakeTargets(0, 4), nullptr, L"4 / 4 files\nOK"},
        {"empty folder", {}, {}, nullptr, L"0 / 0 files\nOK"},
        {"search hides 4", sixShown, listed, NaviWithSearch(L"x", 0), L"3 / 3 folders, 6 / 10 files\nOK"},
        {"filter hides a folder", foldersHidden, listed, nullptr, L"2 / 3 folders, 10 / 10 files\nOK"},
    };
    // The folder part appears only when folders are listed, while the file part stays even at 0 /
    // 0. A null navi is allowed and gives the plain OK text.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, fvt::BuildMsgBandText(c.shown, c.listed, c.navi.get(), StringTableTexts())) << c.name;

    // With nothing shown, why, and where.
    auto place = std::make_shared<fvt::CNavi>();
    // The extra line depends on both lists. Nothing listed gives "No pictures", 0 shown of 2
    // listed blames the filters or the search, and 1 shown of 2 gets no extra line.
    place->m_path = L"D:\\Photos\\Empty";
    EXPECT_EQ(L"0 / 0 files\nOK\nNo pictures in D:\\Photos\\Empty",
              fvt::BuildMsgBandText({}, {}, place.get(), StringTableTexts()));
    EXPECT_EQ(L"0 / 2 files\nOK\nThe file filters or the search condition hide everything in D:\\Photos\\Empty",
              fvt::BuildMsgBandText({}, MakeTargets(0, 2), place.get(), StringTableTexts()));
    EXPECT_EQ(L"1 / 2 files\nOK", fvt::BuildMsgBandText(MakeTargets(0, 1), MakeTargets(0, 2), place.get(),
                                                       StringTableTexts()));

    // The open parenthesis makes this an invalid regular expression. The error text then takes the
    // place of OK, and it is read from the filter itself so that the test does not depend on its
    // wording.
    const fvt::CNaviPtr invalid = NaviWithSearch(L"(unclosed", 0);
    const std::wstring error = invalid->m_searchFilter->GetErr().m_text;
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(L"0 / 0 files\n" + error, fvt::BuildMsgBandText({}, {}, invalid.get(), StringTableTexts()));
}

class MsgBandTest : public ::testing::Test
{
protected:
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the setting is there before the scope makes it current, and the host before the
    // band that uses it.
    CSetting m_setting;
    CCurrentSettingScope m_scope{m_setting};
    CTestBandHost m_host;
    fvt::CMsgBand m_band{m_host, StringTableTexts()};
};

TEST_F(MsgBandTest, NotVisibleBeforeTheFirstText)
{
    // The result tells whether the visibility changed, not whether the band is visible. Without a
    // text it stays hidden and gives false; after UpdateText it gives true once, and false when
    // asked again.
    EXPECT_FALSE(m_band.UpdateVisibility());
    EXPECT_FALSE(m_band.IsVisible());
    m_band.UpdateText();
    EXPECT_TRUE(m_band.UpdateVisibility()) << "an empty view shows the band";
    EXPECT_TRUE(m_band.IsVisible());
    EXPECT_FALSE(m_band.UpdateVisibility());

    m_host.m_shown = MakeTargets(0, 2);
    m_host.m_listed = m_host.m_shown;
    // The band is due to hide now that two files are shown. The change gives true again, although
    // the band ends up invisible.
    m_band.UpdateText();
    EXPECT_EQ(L"2 / 2 files\nOK", m_band.GetText());
    EXPECT_TRUE(m_band.UpdateVisibility());
    EXPECT_FALSE(m_band.IsVisible());
}

TEST_F(MsgBandTest, ShownWhileTheAddressBarHasTheFocus)
{
    fvt_test::CHiddenWindow bar;
    bar.ShowOnTop();
    // With targets shown the band would hide, so its being visible below is due to the focus
    // alone.
    m_host.m_shown = MakeTargets(0, 2);
    m_band.UpdateText();
    m_host.m_addressBar = bar.Handle();
    ::SetFocus(bar.Handle());
    // The desktop a test runs on may refuse the focus; then there is nothing to check, so the test
    // is skipped rather than failed.
    if (::GetFocus() != bar.Handle())
        GTEST_SKIP() << "the test window cannot take the focus here";
    EXPECT_TRUE(m_band.UpdateVisibility());
    EXPECT_TRUE(m_band.IsVisible());
    ::SetFocus(nullptr);
    EXPECT_TRUE(m_band.UpdateVisibility());
    EXPECT_FALSE(m_band.IsVisible());
}

namespace {

// The band's layout and drawing on the test device's 64 x 64 scene.
class MsgBandGpuTest : public MsgBandTest
{
protected:
    // Belongs to the derived fixture, so it is made after the setting, the host and the band, and
    // destroyed before them.
    fvt_test::CTestScene m_scene;
};

}  // namespace

TEST_F(MsgBandGpuTest, TheHeightIsFourPointEightEmOfTheTagFontBelowTheMenuPanel)
{
    CGdiplusFontPtr font;
    m_setting.Design.TagFont.CreateGdiplusFontForDpi(font, m_scene.GetDpi());
    ASSERT_TRUE(font);
    // 4.8 times the font size, cut down to a whole pixel: a size of 10 gives 48, and 13 gives 62.4
    // and so 62.
    const LONG height = static_cast<LONG>(font->GetSize() * 48 / 10);
    ASSERT_GT(height, 0);
    m_band.Layout(m_scene);
    EXPECT_RECT_EQ((RECT{0, 0, 64, height}), m_band.GetRect());

    fvt_test::CHiddenWindow panel({}, RECT{0, 0, 200, 30});
    panel.ShowOnTop();
    m_host.m_menuPanel = panel.Handle();
    RECT rect{};
    ::GetWindowRect(panel.Handle(), &rect);
    // The panel's rectangle is in screen coordinates and the band's in those of the scene's
    // window, so the bottom edge is converted before the two are compared.
    POINT bottom{rect.left, rect.bottom};
    ::ScreenToClient(m_scene.GetWindow(), &bottom);
    m_band.Layout(m_scene);
    EXPECT_RECT_EQ((RECT{0, bottom.y, 64, bottom.y + height}), m_band.GetRect());

    // A hidden panel takes no room.
    ::ShowWindow(panel.Handle(), SW_HIDE);
    m_band.Layout(m_scene);
    EXPECT_EQ(0, m_band.GetRect().top);
}

TEST_F(MsgBandGpuTest, ThePatternFillsTheTopAndTheBottomRowIsWhite)
{
    m_band.UpdateText();
    m_band.Layout(m_scene);
    const RECT band = m_band.GetRect();
    // The checks need a band with separate top and bottom rows and at least one row of the 64 left
    // below it.
    ASSERT_GT(band.bottom, 2);
    ASSERT_LT(band.bottom, 64);
    fvt_test::CGpuTarget target;
    // Opaque black as the ground: a pixel the band does not draw stays exactly 0, which is why the
    // row below it is checked without tolerance.
    dx::Clear(target.Device(), D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_band.Draw(target.Device());
    const fvt_test::CPixels pixels = target.ReadBack();

    for (int x = 0; x < 64; x += 7)
        EXPECT_PIXEL_NEAR(pixels, x, band.bottom - 1, 0xFFFFFF, 8);
    for (int x = 0; x < 64; x += 7)
        EXPECT_PIXEL_NEAR(pixels, x, band.bottom, 0x000000, 0) << "nothing below the band";

    // The top row is the 28-pixel pattern, tiled, and not the black below it.
    const CImg& pattern = *m_scene.GetRenderResources().GetBandBack().GetImage();
    ASSERT_EQ(28, pattern.m_w);
    bool drawn = false;
    // Compares each pixel with the one 28 to its right, so x runs from 0 to 35 and the last pair
    // ends at column 63. An undrawn black row would repeat just as well, so at least one pixel
    // must also differ from black.
    for (int x = 0; x + pattern.m_w < 64; ++x) {
        EXPECT_PIXEL_NEAR(pixels, x + pattern.m_w, 0, pixels.At(x, 0) & 0xFFFFFF, 2) << x;
        drawn = drawn || (pixels.At(x, 0) & 0xFFFFFF) != 0;
    }
    EXPECT_TRUE(drawn);
}
