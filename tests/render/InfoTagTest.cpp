#include "GpuFixture.h"
#include "TestScene.h"
#include "archive/FileItem.h"
#include "imaging/Img.h"
#include "imaging/ImgGdiplus.h"
#include "imaging/ImgInfo.h"
#include "render/layout/Layout.h"
#include "render/renderers/InfoRenderer.h"
#include "render/tags/ColorBrush.h"
#include "render/tags/FolderTag.h"
#include "render/tags/FolderTagOpen.h"
#include "render/tags/ImageBrush.h"
#include "render/tags/InfoTagItems.h"
#include "settings/DesignSetting.h"
#include "settings/LayoutSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using fvt_test::CGpu;
using fvt_test::CGpuTarget;

// Records what the folder tags ask to open.
class CRecordingOpen : public fvt::CFolderTagOpen
{
public:
    CRecordingOpen() : m_previous(fvt::SetFolderTagOpen(this)) {}
    ~CRecordingOpen() { fvt::SetFolderTagOpen(m_previous); }

    void Open(fvt::CFolderTag& tag) override { m_opened.push_back(tag.GetTarget()); }

    std::vector<fvt::CTarget*> m_opened;

private:
    fvt::CFolderTagOpen* m_previous;
};

fvt::CTargetPtr NewTarget(const std::wstring& name, bool folder = false)
{
    auto target = std::make_shared<fvt::CTarget>();
    target->m_item = std::make_shared<CFileItem>();
    target->m_item->SetName(name);
    target->m_item->SetFolder(folder);
    return target;
}

void SetSize(fvt::CTarget& target, int width, int height)
{
    target.m_imgCache.m_info = std::make_shared<CImgInfo>();
    target.m_imgCache.m_info->m_width = width;
    target.m_imgCache.m_info->m_height = height;
}

fvt::CInfoTag* InfoTagOf(const fvt::CTarget& target)
{
    return dynamic_cast<fvt::CInfoTag*>(target.GetInfoTag().get());
}

fvt::CFolderTag* FolderTagOf(const fvt::CTarget& target)
{
    return dynamic_cast<fvt::CFolderTag*>(target.GetFolderTag().get());
}

// The pixel of a tiling brush's picture under a view point: every other tile
// is mirrored.
uint32_t TiledPixel(const CImg& image, int x, int y)
{
    const int column = (x / image.m_w) % 2 ? image.m_w - 1 - x % image.m_w : x % image.m_w;
    const int row = (y / image.m_h) % 2 ? image.m_h - 1 - y % image.m_h : y % image.m_h;
    const BYTE* p = &image.m_bits[static_cast<size_t>(row) * image.GetStride() + 4 * column];
    return RGB(p[0], p[1], p[2]);  // 0xRRGGBB
}

BYTE AlphaAt(const CImg& image, int x, int y)
{
    return image.m_bits[static_cast<size_t>(y) * image.GetStride() + 4 * x + 3];
}

class InfoTagTest : public ::testing::Test
{
protected:
    InfoTagTest()
    {
        m_design.TagFont.m_face = L"Tahoma";
        m_design.TagFont.m_useCustomFace = true;
        m_design.TagFont.m_style = 0;
        m_design.TagFont.m_size = -11;
        m_layoutSetting.ShowInfo = true;
    }

    // One cell per target, with the given frame rectangles.
    static fvt::CLayout LayoutOf(const std::vector<std::pair<fvt::CTargetPtr, RECT>>& cells)
    {
        fvt::CLayout layout;
        for (const auto& [target, frame] : cells) {
            auto cell = std::make_shared<fvt::CFrame>();
            cell->m_target = target;
            cell->m_frameRect = frame;
            cell->m_cellRect = frame;
            layout.m_cells.push_back(cell);
        }
        layout.m_indexOffset = 0;
        layout.m_end = static_cast<int>(cells.size());
        return layout;
    }

    fvt_test::CPixels Draw(const fvt::CLayout& layout)
    {
        CGpuTarget target;
        EXPECT_HRESULT_SUCCEEDED(CGpu::Get().Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0));
        m_renderer.DrawCells(m_scene, layout, true, layout.m_indexOffset, layout.m_end, +1);
        return target.ReadBack();
    }

    CGdiplusFontPtr Font()
    {
        CGdiplusFontPtr font;
        m_design.TagFont.CreateGdiplusFontForDpi(font, 96);
        return font;
    }

    int LineHeight()
    {
        m_renderer.EnsureFont(CGpu::Get().Window(), 96);
        return m_renderer.GetLineHeight();
    }

    // An information tag of a 640 x 480 picture laid out with real text.
    std::unique_ptr<fvt::CInfoTag> LaidOutTag(const std::wstring& name, const RECT& frame)
    {
        const CGdiplusFontPtr font = Font();
        EXPECT_NE(font, nullptr);
        const fvt::CTargetPtr target = m_targets.emplace_back(NewTarget(name));
        SetSize(*target, 640, 480);
        auto tag = std::make_unique<fvt::CInfoTag>();
        tag->Rebuild();
        tag->SetTarget(target.get());
        if (font)
            tag->Layout(CGpu::Get().Window(), frame, m_design.InfoTagMargin, *font, LineHeight());
        return tag;
    }

    fvt::CTargets m_targets;  // the laid-out tags point at them
    fvt::CDesignSetting m_design;
    fvt::CLayoutSetting m_layoutSetting;
    fvt_test::CTestScene m_scene;
    fvt::CInfoRenderer m_renderer{&m_layoutSetting, &m_design};
};

TEST_F(InfoTagTest, TheFontGivesALineHeight)
{
    EXPECT_GT(LineHeight(), 5);
    EXPECT_LT(LineHeight(), 40);
    // The default tag font, from the system's icon-title font, grows with
    // the DPI.
    const fvt::CDesignSetting defaults;
    int heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        fvt::CInfoRenderer renderer(&m_layoutSetting, &defaults);
        renderer.EnsureFont(CGpu::Get().Window(), i ? 192 : 96);
        heights[i] = renderer.GetLineHeight();
    }
    EXPECT_GT(heights[0], 5);
    EXPECT_GT(heights[1], heights[0] * 3 / 2);
}

TEST_F(InfoTagTest, RealTextSharesALineOrWrapsIntoFullWidthLines)
{
    const int h = LineHeight();
    const CMargin margin = m_design.InfoTagMargin;
    const struct
    {
        std::wstring name;
        RECT frame;
    } cases[] = {
        {L"a.png", {0, 0, 300, 200}},
        {L"a-rather-long-file-name-that-needs-several-lines.png", {10, 0, 130, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const auto laidOut = LaidOutTag(c.name, c.frame);
        const fvt::CInfoTag& tag = *laidOut;
        const std::vector<RECT>& name = tag.GetItems()[0]->m_lines;
        const std::vector<RECT>& size = tag.GetItems()[1]->m_lines;
        ASSERT_FALSE(name.empty());
        ASSERT_EQ(size.size(), 1u);
        const int x0 = c.frame.left + margin.left;
        const int xEnd = c.frame.right - margin.right;
        for (size_t i = 0; i + 1 < name.size(); ++i) {
            EXPECT_EQ(name[i].left, x0);
            EXPECT_EQ(name[i].right, xEnd);
        }
        EXPECT_EQ(name.back().left, x0);
        if (size[0].top == name.back().top)
            EXPECT_EQ(size[0].right, xEnd) << "the size shares the name's last line at its right end";
        else
            EXPECT_EQ(size[0].left, x0) << "a size that needs a line of its own starts it";
        EXPECT_GE(size[0].top, name.back().top);
        for (const RECT& line : name)
            EXPECT_EQ(line.bottom - line.top, h);
        // The tag sits at the bottom of the frame and holds every line.
        EXPECT_EQ(tag.m_rect.bottom, c.frame.bottom);
        EXPECT_EQ(tag.m_rect.top + margin.top, name.front().top);
        if (c.frame.right == 300) {
            EXPECT_EQ(name.size(), 1u);
            EXPECT_EQ(size[0].top, name[0].top);
        } else {
            EXPECT_GE(name.size(), 2u);
        }
    }
}

TEST_F(InfoTagTest, NoWidthFitsNoText)
{
    const CGdiplusFontPtr font = Font();
    ASSERT_NE(font, nullptr);
    CImg canvas(ImgFormat::RGBA32, 4, 4);
    canvas.AllocBits();
    const auto bitmap = CreateGdiplusBitmap(canvas);
    Gdiplus::Graphics graphics(bitmap.get());
    const fvt::CTargetPtr target = NewTarget(L"name.png");
    fvt::CInfoTagName name;
    name.Update(*target);
    for (const int width : {0, -5, 400}) {
        SCOPED_TRACE(width);
        int lines = -1;
        int boxWidth = width;
        const int last = name.Measure(lines, boxWidth, graphics, *font);
        EXPECT_EQ(lines, width > 0 ? 1 : 0);
        EXPECT_EQ(last > 0, width > 0);
    }
    // A line of no width (an item that did not fit the rest of a shared
    // line) shows no text.
    name.m_lines = {{10, 0, 10, 15}};
    name.Layout(graphics, *font);
    CImg strip(ImgFormat::RGBA32, 100, 20);
    strip.AllocBits();
    {
        const auto stripBitmap = CreateGdiplusBitmap(strip);
        Gdiplus::Graphics stripGraphics(stripBitmap.get());
        name.Draw(stripGraphics, *font, fvt::CColorBrush(CGpu::Get().Device(), 0xFFFFFFFF));
    }
    for (int x = 0; x < strip.m_w; ++x)
        ASSERT_EQ(AlphaAt(strip, x, 8), 0) << x;

    // A folder cell narrower than the margins: the name gets no line.
    fvt::CFolderTag tag;
    tag.Rebuild();
    tag.SetTarget(target.get());
    tag.Layout(CGpu::Get().Window(), {0, 0, 6, 60}, m_design.FolderTagMargin, *font, LineHeight());
    EXPECT_TRUE(tag.GetItems()[0]->m_lines.empty());
}

TEST_F(InfoTagTest, LinesPastTheFrameAreDropped)
{
    const int h = LineHeight();
    const CMargin margin = m_design.InfoTagMargin;
    // Room for two lines only.
    const RECT frame = {0, 0, 100, margin.top + 2 * h + margin.cy + margin.bottom};
    const auto tag = LaidOutTag(L"a-rather-long-file-name-that-needs-several-lines.png", frame);
    EXPECT_EQ(tag->GetItems()[0]->m_lines.size(), 2u);
    EXPECT_TRUE(tag->GetItems()[1]->m_lines.empty());
    EXPECT_EQ(tag->m_rect.top, frame.top);
}

TEST_F(InfoTagTest, OnlyACellLargeEnoughGetsATag)
{
    const int h = LineHeight();
    const CMargin& m = m_design.InfoTagMargin;
    const int minWidth = 3 * h + m.left + m.right;
    const int minHeight = h + m.top + m.bottom;
    const struct
    {
        int width, height;
        bool shown;
    } cases[] = {
        {minWidth, minHeight, true},
        {minWidth - 1, minHeight, false},
        {minWidth, minHeight - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const fvt::CTargetPtr target = NewTarget(L"a.png");
        Draw(LayoutOf({{target, {0, 0, c.width, c.height}}}));
        EXPECT_EQ(target->GetInfoTag() != nullptr, c.shown);
    }
}

// A file that failed to load shows a placeholder it shares with the files
// that failed alike: its tag names it.
TEST_F(InfoTagTest, WithoutShowInfoOnlySelectedAndFailedTargetsShowTheirTag)
{
    m_layoutSetting.ShowInfo = false;
    const fvt::CTargetPtr plain = NewTarget(L"a.png");
    const fvt::CTargetPtr selected = NewTarget(L"b.png");
    selected->m_selectNo = 0;
    const fvt::CTargetPtr failed = NewTarget(L"notes.txt");
    failed->m_imgCache.m_info = std::make_shared<CImgInfo>();
    failed->m_imgCache.m_info->m_err.m_id = 1;
    // The placeholder's size, which the tag does not give as the file's.
    failed->m_imgCache.m_info->m_width = 400;
    failed->m_imgCache.m_info->m_height = 400;
    Draw(LayoutOf({{plain, {0, 0, 64, 32}}, {selected, {0, 32, 64, 64}}, {failed, {0, 64, 64, 96}}}));
    EXPECT_EQ(plain->GetInfoTag(), nullptr);
    ASSERT_NE(InfoTagOf(*selected), nullptr);
    EXPECT_TRUE(InfoTagOf(*selected)->IsSelected());
    const fvt::CInfoTag* failedTag = InfoTagOf(*failed);
    ASSERT_NE(failedTag, nullptr);
    EXPECT_FALSE(failedTag->IsSelected());
    const auto* name = dynamic_cast<const fvt::CInfoTagTextItem*>(failedTag->GetItems()[0].get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), L"notes.txt");
    const auto* size = dynamic_cast<const fvt::CInfoTagTextItem*>(failedTag->GetItems()[1].get());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetText(), L"");
    EXPECT_GT(m_scene.GetTextureRange().m_last, 1) << "the drawn target widens the texture range";
}

TEST_F(InfoTagTest, ASelectedTagHasAnOpaqueBackground)
{
    const fvt::CTargetPtr plain = NewTarget(L"a");
    const fvt::CTargetPtr selected = NewTarget(L"b");
    selected->m_selectNo = 3;
    const fvt_test::CPixels pixels = Draw(LayoutOf({{plain, {0, 0, 64, 32}}, {selected, {0, 32, 64, 64}}}));
    const fvt::CInfoTag& plainTag = *InfoTagOf(*plain);
    const fvt::CInfoTag& selectedTag = *InfoTagOf(*selected);
    // The first column holds no text: only the background.
    const POINT plainAt = {plainTag.m_rect.left, plainTag.m_rect.top + 1};
    const POINT selectedAt = {selectedTag.m_rect.left, selectedTag.m_rect.top + 1};
    // White text on the dark velvet.
    const auto* name = dynamic_cast<const fvt::CInfoTagTextItem*>(selectedTag.GetItems()[0].get());
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->m_textRects.size(), 1u);
    const RECT text = name->m_textRects[0];
    int ink = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x)
            ink += (pixels.At(x, y) & 0xFF) > 200 && (pixels.At(x, y) >> 16 & 0xFF) > 200 ? 1 : 0;
    EXPECT_GT(ink, 3);
    EXPECT_NEAR(AlphaAt(*plainTag.GetPicture(), 0, 1), 204, 2);
    EXPECT_EQ(AlphaAt(*selectedTag.GetPicture(), 0, 1), 255);
    // The pattern lies in view coordinates: read back, the selected tag
    // shows the picture itself.
    const CImg& velvet = *CGpu::Get().Resources().GetTagBack1().GetImage();
    EXPECT_PIXEL_NEAR(pixels, selectedAt.x, selectedAt.y, TiledPixel(velvet, selectedAt.x, selectedAt.y), 3);
    const uint32_t under = TiledPixel(velvet, plainAt.x, plainAt.y);
    EXPECT_NEAR(static_cast<int>(pixels.At(plainAt.x, plainAt.y) & 0xFF), (under & 0xFF) * 0.8, 4);
}

TEST_F(InfoTagTest, ASizeThatArrivesRepaintsWhileAnUnchangedTagIsKept)
{
    const fvt::CTargetPtr target = NewTarget(L"a.png");
    const fvt::CLayout layout = LayoutOf({{target, {0, 0, 64, 64}}});
    Draw(layout);
    fvt::CInfoTag& tag = *InfoTagOf(*target);
    EXPECT_TRUE(tag.HasTexture());
    const RECT nameOnly = tag.m_rect;
    // A mark in the picture survives as long as the tag is not painted.
    CImg& picture = *tag.GetPicture();
    picture.m_bits[0] = 0x5A;
    Draw(layout);
    EXPECT_EQ(picture.m_bits[0], 0x5A);

    SetSize(*target, 64, 48);
    EXPECT_TRUE(tag.SetTarget(target.get()));
    EXPECT_FALSE(tag.SetTarget(target.get()));
    fvt::CInfoTagSize size;
    EXPECT_TRUE(size.Update(*target));
    EXPECT_EQ(size.GetText(), L"64x48");

    SetSize(*target, 32, 24);
    Draw(layout);
    EXPECT_NE(tag.GetPicture()->m_bits[0], 0x5A);
    EXPECT_GE(tag.m_rect.bottom - tag.m_rect.top, nameOnly.bottom - nameOnly.top);
    EXPECT_EQ(tag.GetItems()[1]->m_lines.size(), 1u);

    target->ReleaseTextures();
    EXPECT_FALSE(tag.HasTexture());
    EXPECT_FALSE(target->HasTextures());
}

TEST_F(InfoTagTest, ReleasedDeviceObjectsAreMadeAgainAndTheNextTagRepainted)
{
    const fvt::CTargetPtr target = NewTarget(L"a.png");
    const fvt::CLayout layout = LayoutOf({{target, {0, 0, 64, 64}}});
    Draw(layout);
    fvt::CInfoTag& tag = *InfoTagOf(*target);
    tag.GetPicture()->m_bits[0] = 0x5A;
    m_renderer.ReleaseDeviceObjects();
    EXPECT_EQ(m_renderer.GetLineHeight(), -1);
    Draw(layout);
    EXPECT_GT(m_renderer.GetLineHeight(), 0);
    EXPECT_NE(tag.GetPicture()->m_bits[0], 0x5A);
}

TEST_F(InfoTagTest, ThePreviewIsPaintedWithGdiplus)
{
    CImg canvas(ImgFormat::RGBA32, 120, 80);
    canvas.AllocBits();
    const auto bitmap = CreateGdiplusBitmap(canvas);
    Gdiplus::Graphics graphics(bitmap.get());
    fvt::CFrame cell;
    cell.m_target = NewTarget(L"preview.jpg");
    SetSize(*cell.m_target, 1024, 768);
    cell.m_frameRect = {10, 0, 110, 80};
    m_renderer.DrawPreview(CGpu::Get().Window(), 96, CGpu::Get().Device(), CGpu::Get().Resources(), graphics, cell);
    graphics.Flush(Gdiplus::FlushIntentionSync);
    const fvt::CInfoTag* tag = InfoTagOf(*cell.m_target);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->m_rect.bottom, 80);
    const CImg& picture = *tag->GetPicture();
    EXPECT_NEAR(AlphaAt(canvas, 20, 79), AlphaAt(picture, 10, picture.m_h - 1), 1) << "drawn as painted";
    EXPECT_GT(AlphaAt(canvas, 20, 79), 0);
    EXPECT_EQ(AlphaAt(canvas, 5, 79), 0) << "outside the tag";
    EXPECT_EQ(AlphaAt(canvas, 20, tag->m_rect.top - 1), 0);
}

TEST(InfoTagItems, TextsOfTheValues)
{
    const fvt::CTargetPtr target = NewTarget(L"photo.jpg", true);
    fvt::CInfoTagName name;
    fvt::CInfoTagSize size;
    fvt::CInfoTagFileCount count;
    EXPECT_TRUE(name.Update(*target));
    EXPECT_FALSE(name.Update(*target));
    EXPECT_EQ(name.GetText(), L"photo.jpg");
    EXPECT_TRUE(size.Update(*target)) << "no information yet reads as 0 x 0";
    EXPECT_EQ(size.GetText(), L"");
    EXPECT_FALSE(count.Update(*target));
    EXPECT_EQ(count.GetText(), L"");
    target->m_imgCache.m_folderImageCount = 0;
    EXPECT_TRUE(count.Update(*target));
    EXPECT_EQ(count.GetText(), L"");
    target->m_imgCache.m_folderImageCount = 12;
    EXPECT_TRUE(count.Update(*target));
    EXPECT_EQ(count.GetText(), L"(12)");
}

TEST_F(InfoTagTest, AFolderNameIsALinkThatOpensTheFolder)
{
    CRecordingOpen opener;
    m_layoutSetting.ShowInfo = false;
    const fvt::CTargetPtr folder = NewTarget(L"Trip", true);
    folder->m_imgCache.m_folderImageCount = 7;
    const fvt::CLayout layout = LayoutOf({{folder, {0, 0, 64, 64}}});
    Draw(layout);
    EXPECT_EQ(folder->GetInfoTag(), nullptr);
    fvt::CFolderTag* tag = FolderTagOf(*folder);
    ASSERT_NE(tag, nullptr);
    const auto* name = dynamic_cast<const fvt::CInfoTagTextItem*>(tag->GetItems()[0].get());
    ASSERT_NE(name, nullptr);
    ASSERT_FALSE(name->m_textRects.empty());
    const RECT text = name->m_textRects[0];
    ASSERT_GT(text.right, text.left);
    const POINT onName = {text.left + 1, (text.top + text.bottom) / 2};
    const POINT offName = {tag->m_rect.right - 2, tag->m_rect.bottom - 2};

    // Not hovered: no cursor and no click.
    EXPECT_EQ(tag->GetCursorKind(0, onName), -1);
    EXPECT_FALSE(tag->Click(MK_LBUTTON, onName));
    auto underlined = [&](const fvt_test::CPixels& pixels) {
        for (int x = text.left; x < text.right && x < pixels.width; ++x)
            if ((pixels.At(x, text.bottom - 1) & 0xFFFFFF) > 0x202020)
                return false;
        return true;
    };
    EXPECT_FALSE(underlined(Draw(layout)));

    EXPECT_TRUE(layout.UpdateWidgets(0, onName));
    EXPECT_FALSE(layout.UpdateWidgets(0, onName)) << "no change, no redraw";
    EXPECT_EQ(tag->GetCursorKind(0, onName), 1);
    EXPECT_TRUE(underlined(Draw(layout)));
    EXPECT_TRUE(tag->Click(MK_LBUTTON, onName));
    ASSERT_EQ(opener.m_opened.size(), 1u);
    EXPECT_EQ(opener.m_opened[0], folder.get());

    EXPECT_TRUE(layout.UpdateWidgets(0, offName));
    EXPECT_EQ(tag->GetCursorKind(0, offName), -1);
    EXPECT_FALSE(tag->Click(MK_LBUTTON, offName));
    EXPECT_EQ(opener.m_opened.size(), 1u);
}

TEST_F(InfoTagTest, AClickWithoutATargetItemOpensNothing)
{
    CRecordingOpen opener;
    fvt::CFolderTag tag;
    tag.Rebuild();
    tag.OnNameClick(nullptr, nullptr);
    fvt::CTarget bare;
    tag.SetTarget(&bare);
    tag.OnNameClick(nullptr, nullptr);
    EXPECT_TRUE(opener.m_opened.empty());
}

TEST_F(InfoTagTest, ANarrowFolderTagIsARectangleAndAWideOneHasATab)
{
    const CGdiplusFontPtr font = Font();
    ASSERT_NE(font, nullptr);
    const fvt::CColorBrush brush(CGpu::Get().Device(), 0xFF000000);
    const fvt::CImageBrush background(*CGpu::Get().Resources().GetTagBack2().GetImage());
    const struct
    {
        int width;
        int x;  // a pixel of the top rows right of where a tab would end
        bool filled;
    } cases[] = {
        {30, 25, true},
        {35, 30, true},
        {36, 30, true},   // 35 wide between the outer pixels: still small
        {44, 42, false},
        {80, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        fvt::CFolderTag tag;
        tag.Rebuild();
        tag.m_rect = {10, 10, 10 + c.width, 40};
        tag.Render(*font, brush, background);
        const CImg& picture = *tag.GetPicture();
        EXPECT_EQ(AlphaAt(picture, c.x, 1) != 0, c.filled);
        EXPECT_NE(AlphaAt(picture, c.x, 20), 0) << "the body is filled";
        EXPECT_NE(AlphaAt(picture, 10, 1), 0) << "the tab, or the top of the rectangle";
    }
}

}  // namespace
