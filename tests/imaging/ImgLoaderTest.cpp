/*
 * Loads pictures from files and resources through wic::CImgLoader and checks both the pixels and
 * the error ids it throws. Files whose headers claim too much must be refused with their own
 * error. The last test covers the table of file type names and patterns, which is indexed by
 * number.
 */
#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "support/DataPath.h"
#include "support/TempDir.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/TiffDirectories.h"
#include "imaging/WicImgLoader.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using fvt_test::ThrownId;
using fvt_test::PixelAt;

namespace {

TEST(ImgLoader, LoadsFilesAndResourcesThroughTheLoader)
{
    wic::CImgLoader loader;
    const auto fromFile = loader.LoadFromPath(fvt_test::DataPath(L"imaging\\red-green.png"));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->m_w, 2);
    EXPECT_EQ(PixelAt(*fromFile, 0, 0), 0xFFFF0000u);

    const auto fromResource = loader.LoadFromResource(L"RED_GREEN", L"IMAGE");
    ASSERT_TRUE(fromResource);
    // Green stays at FF with alpha 80, so the colours are not premultiplied.
    EXPECT_EQ(PixelAt(*fromResource, 1, 0), 0x8000FF00u);
}

TEST(ImgLoader, ReportsEmptyPathsMissingFilesAndMissingResources)
{
    wic::CImgLoader loader;
    EXPECT_EQ(ThrownId([&] { loader.LoadFromPath(L""); }), IDS_PATH_EMPTY);
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { loader.LoadFromPath(fvt_test::DataPath(L"imaging\\missing.png")); }, &hr),
              IDS_FAILED_OPEN_FILE);
    EXPECT_TRUE(FAILED(hr));
    // Caught by hand because the text is checked as well as the id.
    try {
        // The name is a number packed into a pointer, so the message has to print it as #64999 and
        // not read it as a string.
        loader.LoadFromResource(MAKEINTRESOURCEW(64999), L"IMAGE");
        ADD_FAILURE() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_RESOURCE_DATA_MISSING);
        EXPECT_NE(e.m_text.find(L"[IMAGE] #64999"), std::wstring::npos) << e.m_text;
    }
}

// A picture chosen by the user is checked as every opened one is, before
// the platform's decoder sees it.
TEST(ImgLoader, AFileThatLiesFailsBeforeTheDecoderSeesIt)
{
    const struct
    {
        const char* name;
        std::string bytes;
        UINT error;
    } cases[] = {
        {"png size", fvt_test::PngFile({fvt_test::Ihdr(30000, 30000, 8, 6), {"IEND", ""}}), IDS_IMAGE_SIZE_BEYOND_FILE},
        {"tiff of too many pages", fvt_test::TiffFile({int(kMaxTiffPages) + 1}), IDS_TIFF_TOO_MANY_PAGES},
    };
    fvt_test::CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name has no extension, so the type has to be recognised from the contents.
        const std::wstring path = dir.WriteFile(L"picture", c.bytes);
        EXPECT_EQ(ThrownId([&] { wic::CImgLoader().LoadFromPath(path); }), c.error);
    }
}

TEST(ImageFileTypes, SevenTypesWithNamesAndPatterns)
{
    EXPECT_STREQ(GetSaveFormatFilter(6), L"HD Photo files");
    EXPECT_STREQ(GetSaveFormatPattern(6), L"*.hdp;*.wdp");
    EXPECT_STREQ(GetSaveFormatFilter(0), L"JPEG files");
    EXPECT_STREQ(GetSaveFormatPattern(0), L"*.jpg;*.jpeg;*.jpe;*.jfif");
    EXPECT_STREQ(GetSaveFormatFilter(2), L"GIF files");
    // Valid indexes run from 0 to 6. Beyond either end the result is null, so callers can loop
    // until null.
    EXPECT_EQ(GetSaveFormatFilter(7), nullptr);
    EXPECT_EQ(GetSaveFormatFilter(-1), nullptr);
    EXPECT_EQ(GetSaveFormatPattern(7), nullptr);
    EXPECT_EQ(GetSaveFormatPattern(-1), nullptr);
    // Compares pointers, not text: repeated calls must return the same string.
    EXPECT_EQ(GetSaveFormatFilter(3), GetSaveFormatFilter(3));
}

}  // namespace
