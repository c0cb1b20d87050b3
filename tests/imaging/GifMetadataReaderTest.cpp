/*
 * Tests a metadata reader for GIF streams that answers WIC-style queries by name. CGifBuilder
 * assembles the bytes block by block, MemoryStream wraps them, and CreateGifMetadataReader parses
 * them for one index: -1 stands for the whole container, 0 and up for a frame. Small helpers then
 * fetch values from the reader as numbers or bytes. Faulty data already throws while the reader is
 * created, whereas a property that is merely absent shows up later as the result of a query. The
 * stream position has to be the same after creation as before, whether it succeeded or threw.
 */
#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "imaging/GifMetadataReader.h"
#include "imaging/ImageStream.h"

#include <gtest/gtest.h>

namespace {

using fvt_test::ThrownId;
using fvt_test::CGifBuilder;
using fvt_test::MemoryStream;

// Parse errors leave here as exceptions, which is why the failure tests wrap this call in
// ThrownId.
ATL::CComPtr<IWICMetadataQueryReader> Reader(const std::string& gif, int index)
{
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    wic::CreateGifMetadataReader(MemoryStream(gif), index, reader);
    return reader;
}

// Accepts the one-byte and two-byte types the queries return. With another type, or after a failed
// query that left the variant empty, number becomes 0xDEAD, so a value from an earlier call can't
// satisfy a later check.
HRESULT GifNumber(IWICMetadataQueryReader* reader, LPCWSTR name, UINT32& number)
{
    PROPVARIANT value;
    PropVariantInit(&value);
    const HRESULT hr = reader->GetMetadataByName(name, &value);
    number = value.vt == VT_UI2 ? value.uiVal : value.vt == VT_UI1 ? value.bVal : 0xDEAD;
    PropVariantClear(&value);
    return hr;
}

// The bytes are copied before PropVariantClear frees the vector. A failed query or another type
// leaves an empty string, not the previous contents.
HRESULT Bytes(IWICMetadataQueryReader* reader, LPCWSTR name, std::string& bytes)
{
    PROPVARIANT value;
    PropVariantInit(&value);
    const HRESULT hr = reader->GetMetadataByName(name, &value);
    bytes.clear();
    if (value.vt == (VT_VECTOR | VT_UI1))
        bytes.assign(reinterpret_cast<const char*>(value.caub.pElems), value.caub.cElems);
    PropVariantClear(&value);
    return hr;
}

// Three frames: a comment first, a looping animation, frame 1 without a
// graphic control extension, frame 2 with a local colour table.
std::string Animation()
{
    // The first control gives frame 0 disposal 2 and delay 7, which frame 1 must not inherit. The
    // second is separated from its image by a comment and must still reach frame 2.
    return CGifBuilder()
        .Header(40, 30, 1, 49)
        .Comment("made by hand")
        .Netscape(0)
        .GraphicControl(2, 7)
        .Image(0, 0, 1, 1)
        .Image(5, 6, 1, 1)
        .GraphicControl(1, 0)
        .Comment("between")
        .Image(9, 8, 1, 1, true)
        .Trailer()
        .Bytes();
}

TEST(GifMetadataReader, ContainerReadsScreenAndApplicationExtension)
{
    // Index -1 asks for the container, so the values come from the arguments of Header: width,
    // height, background index and aspect ratio.
    ATL::CComPtr<IWICMetadataQueryReader> reader = Reader(Animation(), -1);
    UINT32 value = 0;
    ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/logscrdesc/Width", value));
    EXPECT_EQ(value, 40u);
    ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/logscrdesc/Height", value));
    EXPECT_EQ(value, 30u);
    ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/logscrdesc/BackgroundColorIndex", value));
    EXPECT_EQ(value, 1u);
    ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/logscrdesc/PixelAspectRatio", value));
    EXPECT_EQ(value, 49u);
    std::string bytes;
    ASSERT_HRESULT_SUCCEEDED(Bytes(reader, L"/appext/application", bytes));
    EXPECT_EQ(bytes, "NETSCAPE2.0");
    ASSERT_HRESULT_SUCCEEDED(Bytes(reader, L"/appext/data", bytes));
    // The data keeps the length byte of its sub-block: 3, then the three bytes 1, 0, 0. The
    // explicit length 4 is needed because a plain literal would end at the first zero.
    EXPECT_EQ(bytes, std::string("\x03\x01\x00\x00", 4));
    // The file does have graphic controls, but they belong to frames, so the container reader does
    // not report them.
    EXPECT_EQ(GifNumber(reader, L"/grctlext/Delay", value), WINCODEC_ERR_PROPERTYNOTFOUND);
    GUID format = {};
    ASSERT_HRESULT_SUCCEEDED(reader->GetContainerFormat(&format));
    EXPECT_TRUE(IsEqualGUID(format, GUID_ContainerFormatGif));
}

TEST(GifMetadataReader, ContainerKeepsTheLoopExtensionWithEverySubBlock)
{
    // The loop extension comes last and behind a graphic control extension;
    // the one before it has more data than is ever kept.
    const std::string gif = CGifBuilder()
                                .Header(2, 2)
                                .Application("XMP DataXMP", std::vector<std::string>(40, std::string(255, 'x')))
                                .GraphicControl(0, 4)
                                .Application("ANIMEXTS1.0", {std::string("\x02\x00\x10\x00\x00", 5), std::string("\x01\x05\x00", 3)})
                                .Image(0, 0, 1, 1)
                                .Trailer()
                                .Bytes();
    ATL::CComPtr<IWICMetadataQueryReader> reader = Reader(gif, -1);
    std::string bytes;
    ASSERT_HRESULT_SUCCEEDED(Bytes(reader, L"/appext/application", bytes));
    EXPECT_EQ(bytes, "ANIMEXTS1.0");
    ASSERT_HRESULT_SUCCEEDED(Bytes(reader, L"/appext/data", bytes));
    // Both sub-blocks appear in order, each behind its length: 1 + 5 bytes and 1 + 3 bytes make
    // 10.
    EXPECT_EQ(bytes, std::string("\x05\x02\x00\x10\x00\x00\x03\x01\x05\x00", 10));

    // Without a loop extension the first stays, its data cut short.
    const std::string other =
        CGifBuilder().Header(2, 2).Application("XMP DataXMP", std::vector<std::string>(40, std::string(255, 'x'))).Bytes();
    // These bytes stop after the extension, with neither an image nor a trailer, and the container
    // can still be read.
    reader = Reader(other, -1);
    ASSERT_HRESULT_SUCCEEDED(Bytes(reader, L"/appext/application", bytes));
    EXPECT_EQ(bytes, "XMP DataXMP");
    ASSERT_HRESULT_SUCCEEDED(Bytes(reader, L"/appext/data", bytes));
    // One full sub-block with its length byte is 256 bytes, so at least that much must be kept.
    // All 40 would be 10240, far over the upper bound.
    EXPECT_GT(bytes.size(), 255u);
    EXPECT_LT(bytes.size(), 2048u);
}

TEST(GifMetadataReader, FrameReadersFindTheirOwnBlocks)
{
    const std::string gif = Animation();
    struct Case
    {
        int index;
        HRESULT delayResult;
        UINT32 delay;
        UINT32 disposal;
        UINT32 left;
        UINT32 top;
    };
    // Frame 1 has no control, so its delay and disposal are placeholders that are not compared.
    // Frame 2 has a delay of 0, which must be reported as a value and not as a missing property.
    const Case cases[] = {
        {0, S_OK, 7, 2, 0, 0},
        {1, WINCODEC_ERR_PROPERTYNOTFOUND, 0, 0, 5, 6},
        {2, S_OK, 0, 1, 9, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ATL::CComPtr<IWICMetadataQueryReader> reader = Reader(gif, c.index);
        UINT32 value = 0;
        EXPECT_EQ(GifNumber(reader, L"/grctlext/Delay", value), c.delayResult);
        if (c.delayResult == S_OK) {
            EXPECT_EQ(value, c.delay);
            ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/grctlext/Disposal", value));
            EXPECT_EQ(value, c.disposal);
        }
        ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/imgdesc/Left", value));
        EXPECT_EQ(value, c.left);
        ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/imgdesc/Top", value));
        EXPECT_EQ(value, c.top);
        ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/imgdesc/Width", value));
        EXPECT_EQ(value, 1u);
        // The reverse of the container case: a frame reader does not pass on queries about the
        // logical screen.
        EXPECT_EQ(GifNumber(reader, L"/logscrdesc/Width", value), WINCODEC_ERR_PROPERTYNOTFOUND);
    }
}

TEST(GifMetadataReader, RejectsWhatIsNotThereWith53956)
{
    struct Case
    {
        const char* name;
        std::string gif;
        int index;
        HRESULT hr;
    };
    // Two controls ahead of a single image leave it unclear which one applies, and the parser
    // refuses the file.
    const std::string twoControls =
        CGifBuilder().Header(1, 1).GraphicControl(0, 1).GraphicControl(0, 2).Image(0, 0, 1, 1).Trailer().Bytes();
    // The code tells apart two kinds of failure. A file whose blocks are acceptable but run out
    // before the wanted frame lacks a frame, even when an extension label is unknown; a wrong
    // signature or a byte that starts no block means the format is not recognised.
    const Case cases[] = {
        {"frame 5 of 3", Animation(), 5, WINCODEC_ERR_FRAMEMISSING},
        {"not GIF", "PNG89a" + Animation().substr(6), -1, WINCODEC_ERR_UNKNOWNIMAGEFORMAT},
        {"two graphic controls", twoControls, 0, WINCODEC_ERR_UNKNOWNIMAGEFORMAT},
        {"an unknown label", CGifBuilder().Header(1, 1).Raw("\x21\x42").Bytes(), 0, WINCODEC_ERR_FRAMEMISSING},
        {"a stray byte", CGifBuilder().Header(1, 1).Raw("\x99").Bytes(), 0, WINCODEC_ERR_UNKNOWNIMAGEFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr = S_OK;
        // Each failure has the same message id, so the HRESULT taken from the exception is what
        // distinguishes the cases.
        EXPECT_EQ(ThrownId([&] { Reader(c.gif, c.index); }, &hr), IDS_FAILED_READ_IMAGE);
        EXPECT_EQ(hr, c.hr);
    }
}

TEST(GifMetadataReader, TruncatedFilesFailWithAReadError)
{
    const std::string gif = Animation();
    // Five bytes end inside the six-byte signature, the other lengths after it, the last one only
    // eight bytes before the end.
    for (size_t length : {size_t{5}, size_t{20}, gif.size() - 8}) {
        SCOPED_TRACE(length);
        // The first call to throw decides the id; the container is only tried if the frame reader
        // was created.
        const UINT id = ThrownId([&] {
            Reader(gif.substr(0, length), 2);
            Reader(gif.substr(0, length), -1);
        });
        EXPECT_TRUE(id == IDS_FAILED_READ_STREAM || id == IDS_FAILED_READ_IMAGE) << id;
        // The stream is the decoder's: a failed parse puts it back too.
        ATL::CComPtr<IStream> stream = MemoryStream(gif.substr(0, length));
        SeekStream(stream, 3, STREAM_SEEK_SET);
        ATL::CComPtr<IWICMetadataQueryReader> reader;
        // ThrownId serves here to catch the exception, so that the position can be examined
        // afterwards. Position 3 shows that the caller's place is restored and not simply the
        // start.
        ThrownId([&] { wic::CreateGifMetadataReader(stream, 2, reader); });
        EXPECT_EQ(GetStreamPosition(stream), 3u);
    }
}

TEST(GifMetadataReader, AcceptsAnyVersionAndRestoresThePosition)
{
    // The version is neither 87a nor 89a; only the letters GIF in front of it have to match.
    const std::string gif = CGifBuilder().Header(3, 2, 0, 0, false, "GIF12x").Image(0, 0, 1, 1).Trailer().Bytes();
    ATL::CComPtr<IStream> stream = MemoryStream(gif);
    // Position 7 lies behind the signature, so parsing succeeds only if the reader goes back to
    // the start by itself.
    SeekStream(stream, 7, STREAM_SEEK_SET);
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    wic::CreateGifMetadataReader(stream, 0, reader);
    EXPECT_EQ(GetStreamPosition(stream), 7u);
    // The second call replaces the frame reader in the same variable, and the queries below go to
    // the container.
    wic::CreateGifMetadataReader(stream, -1, reader);
    EXPECT_EQ(GetStreamPosition(stream), 7u);
    UINT32 value = 0;
    ASSERT_HRESULT_SUCCEEDED(GifNumber(reader, L"/logscrdesc/Width", value));
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(GifNumber(reader, L"/appext/application", value), WINCODEC_ERR_PROPERTYNOTFOUND);
}

}  // namespace
