/*
 * Checks how pixel format GUIDs are classified and how a PROPVARIANT becomes text. The first test
 * runs a table of formats through one reused record; the second takes one PROPVARIANT through
 * empty, string and integer contents. The text conversion comes in two forms: one returns an
 * HRESULT and leaves its output alone on failure, the other throws.
 */
#include "imaging/WicPixelFormat.h"
#include "resources/strings/imaging.h"

#include "ImagingTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(WicPixelFormat, ClassifiesByTheTable)
{
    struct Case
    {
        const GUID* format;
        PixelColorClass colorClass;
        int bits;
        bool alpha;
    };
    // The order matters for the reused record. RGBAHalf follows a format with alpha, so a stale
    // true would show, and 32bppRGBA follows a 24-bit format, so its 0 bits must have been written
    // and not just left.
    const Case cases[] = {
        {&GUID_WICPixelFormat32bppBGRA, PixelColorClass::RGB, 32, true},
        {&GUID_WICPixelFormat32bppBGR, PixelColorClass::RGB, 32, false},
        {&GUID_WICPixelFormat40bppCMYKAlpha, PixelColorClass::CMYK, 40, true},
        {&GUID_WICPixelFormat64bppRGBAHalf, PixelColorClass::RGB, 64, false},
        {&GUID_WICPixelFormat24bpp3Channels, PixelColorClass::UNKNOWN, 24, false},
        {&GUID_WICPixelFormat32bppRGBA, PixelColorClass::UNKNOWN, 0, false},
        {&GUID_WICPixelFormat4bppIndexed, PixelColorClass::INDEXED, 4, false},
        {&GUID_WICPixelFormatBlackWhite, PixelColorClass::GRAY, 1, false},
        {&GUID_WICPixelFormatDontCare, PixelColorClass::UNKNOWN, 0, false},
    };
    WicPixelFormatInfo info;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits);
        info.Classify(*c.format);  // the same record each time: nothing may stay behind
        EXPECT_EQ(info.colorClass, c.colorClass);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        EXPECT_EQ(info.hasAlpha, c.alpha);
    }
}

TEST(WicPixelFormat, PropVariantTextTakesEmptyAndEvenBstrsOnly)
{
    PROPVARIANT value;
    ::PropVariantInit(&value);
    EXPECT_EQ(PropVariantToWString(value), L"");

    value.vt = VT_BSTR;
    value.bstrVal = ::SysAllocString(L"7z");
    EXPECT_EQ(PropVariantToWString(value), L"7z");
    ::PropVariantClear(&value);

    value.vt = VT_BSTR;
    // Three bytes cannot be a whole number of two-byte characters, so this BSTR has no valid text.
    value.bstrVal = ::SysAllocStringByteLen("abc", 3);
    std::wstring out = L"kept";
    EXPECT_EQ(TryPropVariantToWString(value, out), E_FAIL);
    EXPECT_EQ(out, L"kept");
    try {
        PropVariantToWString(value);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        // The message names the source type by number: 8 is VT_BSTR.
        EXPECT_EQ(e.m_id, IDS_FAILED_CONVERT_VARIANT_DATA);
        EXPECT_NE(e.m_text.find(L"from: 8"), std::wstring::npos);
    }
    ::PropVariantClear(&value);

    // The clear above left the value empty, so the type can be set anew without leaking the
    // string.
    value.vt = VT_I4;
    value.lVal = 5;
    EXPECT_EQ(TryPropVariantToWString(value, out), E_FAIL);
}

}  // namespace
