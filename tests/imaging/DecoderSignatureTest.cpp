/*
 * Tests two checks on a stream's content: whether a WIC decoder would take it, and whether it
 * begins with the PNG signature. The accepted inputs are encoded at run time from one small
 * picture, apart from a literal GIF, and the refused ones are short literals or filler.
 */
#include "imaging/DecoderSignature.h"

#include "ImagingTestUtil.h"
#include "imaging/ImageStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Four pixels of three bytes make a 12-byte row with no padding, and two rows need the 24 bytes
// assigned.
std::string EncodedBgr(const GUID& container)
{
    fvt_test::CRawPixels pixels;
    pixels.width = 4;
    pixels.height = 2;
    pixels.format = GUID_WICPixelFormat24bppBGR;
    pixels.stride = 12;
    pixels.bytes.assign(24, 0x5A);
    return fvt_test::EncodeImage(container, pixels);
}

// What the imaging factory's decoders read is claimed, at any stream
// position; what none reads is not, so it never reaches them.
TEST(DecoderSignature, WicClaimsOnlyWhatItsDecodersRead)
{
    const struct
    {
        const char* name;
        std::string bytes;
        bool claimed;
    } cases[] = {
        {"jpeg", EncodedBgr(GUID_ContainerFormatJpeg), true},
        {"png", EncodedBgr(GUID_ContainerFormatPng), true},
        {"bmp", EncodedBgr(GUID_ContainerFormatBmp), true},
        {"tiff", EncodedBgr(GUID_ContainerFormatTiff), true},
        {"gif", std::string("GIF89a\x01\0\x01\0\0\0\0;", 14), true},
        {"empty", "", false},
        {"text", "not an image at all, only words", false},
        {"zeros", std::string(3000, '\0'), false},
        {"jpeg marker alone", "\xFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ATL::CComPtr<IStream> stream = fvt_test::MemoryStream(c.bytes);
        // Starting at 3 puts the position inside the signature, so a check that read from there,
        // or left the stream elsewhere, would fail. The empty and one-byte inputs start at 0.
        const ULONGLONG start = c.bytes.size() > 3 ? 3 : 0;
        SeekStream(stream, static_cast<LONGLONG>(start), STREAM_SEEK_SET);
        EXPECT_EQ(IsClaimedByWicDecoder(stream), c.claimed);
        EXPECT_EQ(GetStreamPosition(stream), start);
    }
}

TEST(DecoderSignature, PngSignature)
{
    const std::string png = EncodedBgr(GUID_ContainerFormatPng);
    EXPECT_TRUE(IsPngSignature(fvt_test::MemoryStream(png)));
    // The PNG signature is eight bytes long, so seven are one too few.
    EXPECT_FALSE(IsPngSignature(fvt_test::MemoryStream(png.substr(0, 7))));
    EXPECT_FALSE(IsPngSignature(fvt_test::MemoryStream(EncodedBgr(GUID_ContainerFormatJpeg))));
    EXPECT_FALSE(IsPngSignature(nullptr));
}

}  // namespace
