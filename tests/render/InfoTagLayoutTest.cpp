#include "imaging/Img.h"
#include "imaging/ImgGdiplus.h"
#include "render/tags/InfoTagLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A measuring seam: every character is 10 pixels wide, and a text is cut
// into as many characters as fit each line.
class CFixedWidthItem : public fvt::CInfoTagItem
{
public:
    explicit CFixedWidthItem(int chars) : m_chars(chars) {}

    int Measure(int& lines, int& width, Gdiplus::Graphics&, const Gdiplus::Font&) override
    {
        const int perLine = width / kCharWidth;
        lines = 0;
        if (m_chars == 0 || perLine <= 0)
            return 0;
        lines = (m_chars + perLine - 1) / perLine;
        return (m_chars - (lines - 1) * perLine) * kCharWidth;
    }

    static constexpr int kCharWidth = 10;
    int m_chars;
};

struct CLaidOut
{
    RECT tag;
    std::vector<RECT> name;
    std::vector<RECT> size;
};

// Lines are 10 high; the frame's inner width is 191, so 19 characters fit
// a line.
CLaidOut LayOut(int nameChars, int sizeChars, const RECT& frame, int align = fvt::TAG_ALIGN_BOTTOM,
                int lineHeight = 10)
{
    const CMargin margin = {4, 5, 5, 8, 4, 3};
    auto name = std::make_shared<CFixedWidthItem>(nameChars);
    auto size = std::make_shared<CFixedWidthItem>(sizeChars);
    CImg canvas(ImgFormat::RGBA32, 4, 4);
    canvas.AllocBits();
    const auto bitmap = CreateGdiplusBitmap(canvas);
    Gdiplus::Graphics graphics(bitmap.get());
    const Gdiplus::Font font(L"Tahoma", 10);
    CLaidOut out;
    out.tag = fvt::LayOutInfoTagLines({name, size}, frame, margin, lineHeight, align, graphics, font);
    out.name = name->m_lines;
    out.size = size->m_lines;
    return out;
}

std::string Text(const std::vector<RECT>& rects)
{
    std::string text;
    for (const RECT& r : rects)
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                std::to_string(r.bottom) + ")";
    return text;
}

std::string Text(const RECT& rect)
{
    return Text(std::vector<RECT>{rect});
}

TEST(InfoTagLayout, NameAndSizeShareALineWithTheSizeOnTheRight)
{
    const CLaidOut out = LayOut(5, 3, {0, 0, 200, 100});
    // One line: 5 + 10 - 3 + 8 high, at the bottom of the frame.
    EXPECT_EQ(Text(out.tag), "(0,77,200,100)");
    EXPECT_EQ(Text(out.name), "(4,82,54,92)");
    EXPECT_EQ(Text(out.size), "(165,82,195,92)");
}

TEST(InfoTagLayout, ALongNameFillsFullLinesAndTheSizeFollows)
{
    // 40 characters: 19 + 19 + 2; the size fits after the last piece.
    CLaidOut out = LayOut(40, 3, {0, 0, 200, 100});
    EXPECT_EQ(Text(out.name), "(4,56,195,66)(4,69,195,79)(4,82,24,92)");
    EXPECT_EQ(Text(out.size), "(165,82,195,92)");
    EXPECT_EQ(Text(out.tag), "(0,51,200,100)");

    // 38 characters fill two lines exactly: the size takes a line of its own.
    out = LayOut(38, 3, {0, 0, 200, 100});
    EXPECT_EQ(Text(out.name), "(4,56,195,66)(4,69,194,79)");
    EXPECT_EQ(Text(out.size), "(4,82,34,92)");
}

TEST(InfoTagLayout, ASizeThatFitsNoCharacterOfTheRestGoesToANewLine)
{
    // 18 characters leave 7 pixels, less than one character.
    const CLaidOut out = LayOut(18, 3, {0, 0, 200, 100});
    EXPECT_EQ(Text(out.name), "(4,69,184,79)");
    EXPECT_EQ(Text(out.size), "(4,82,34,92)");
}

TEST(InfoTagLayout, LinesPastTheFrameAreDropped)
{
    // The frame holds two lines: 60 characters would need four.
    const CLaidOut out = LayOut(60, 3, {0, 0, 200, 40});
    EXPECT_EQ(Text(out.name), "(4,9,195,19)(4,22,195,32)");
    EXPECT_TRUE(out.size.empty());
    EXPECT_EQ(Text(out.tag), "(0,4,200,40)");
}

TEST(InfoTagLayout, AlignsTheTagInTheFrame)
{
    const struct
    {
        int align;
        int top;
    } cases[] = {{fvt::TAG_ALIGN_TOP, 0}, {fvt::TAG_ALIGN_BOTTOM, 77}, {fvt::TAG_ALIGN_MIDDLE, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        const CLaidOut out = LayOut(5, 3, {0, 0, 200, 100}, c.align);
        EXPECT_EQ(out.tag.top, c.top);
        EXPECT_EQ(out.tag.bottom, c.top + 23);
        ASSERT_EQ(out.name.size(), 1u);
        EXPECT_EQ(out.name[0].top, c.top + 5);
    }
}

TEST(InfoTagLayout, ALineHeightBelowOneMakesNoLines)
{
    // -3 plus the line spacing of 3 would divide by zero.
    for (const int height : {0, -3}) {
        SCOPED_TRACE(height);
        const CLaidOut out = LayOut(5, 3, {0, 0, 200, 100}, fvt::TAG_ALIGN_TOP, height);
        EXPECT_TRUE(out.name.empty());
        EXPECT_TRUE(out.size.empty());
        EXPECT_EQ(out.tag.bottom - out.tag.top, 0);
    }
}

TEST(InfoTagLayout, AnEmptySizeKeepsTheNameAlone)
{
    const CLaidOut out = LayOut(5, 0, {0, 0, 200, 100});
    EXPECT_EQ(Text(out.name), "(4,82,54,92)");
    // An empty rectangle at the right edge, where the size would start.
    ASSERT_EQ(out.size.size(), 1u);
    EXPECT_EQ(out.size[0].right - out.size[0].left, 0);
    EXPECT_EQ(out.size[0].right, 195);
}

}  // namespace
