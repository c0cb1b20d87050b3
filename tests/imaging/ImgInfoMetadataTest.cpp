/*
 * Checks how metadata query readers fill CImgInfo for a whole image and CImgInfoPerFrame for one
 * frame. GIF files are built in memory and read through CreateGifMetadataReader, where index -1
 * selects the container and 0 or more a frame. Names a GIF cannot supply come from CFixedReader,
 * which answers from a map. In both cases ReadMetadata turns the answers into fields, and the
 * tests cover the values it must reject as well as those it converts.
 */
#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"

#include "imaging/GifMetadataReader.h"
#include "imaging/ImgInfo.h"
#include "imaging/MetadataReaderImpl.h"
#include "imaging/WicMetadataQuery.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using fvt_test::CGifBuilder;
using fvt_test::MemoryStream;

// A reader of fixed values, for names no file here can carry (WIC's JPEG
// reader under Wine answers no EXIF orientation).
class CFixedReader : public wic::CMetadataReaderImpl
{
public:
    // Reports a JPEG container, which is why m_compose stays false in the play count test.
    CFixedReader() : CMetadataReaderImpl(GUID_ContainerFormatJpeg) {}

    // Names have to match exactly. A missing one gives the error a real reader returns, so
    // ReadMetadata takes its path for absent values.
    STDMETHOD(GetMetadataByName)(LPCWSTR name, PROPVARIANT* value) override
    {
        const auto found = m_values.find(name);
        if (found == m_values.end())
            return WINCODEC_ERR_PROPERTYNOTFOUND;
        value->vt = found->second.first;
        // The value members share storage, so on a little-endian machine writing ulVal also sets
        // uiVal and bVal for small numbers: a VT_UI2 of 6 reads back as 6.
        value->ulVal = found->second.second;
        return S_OK;
    }

    std::map<std::wstring, std::pair<VARTYPE, ULONG>> m_values;
};

// Builds a reader from a map of name to variant type and number. The type is part of the test
// data, since a value of the wrong type must be ignored.
ATL::CComPtr<IWICMetadataQueryReader> FixedReader(const std::map<std::wstring, std::pair<VARTYPE, ULONG>>& values)
{
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    ATL::CComObject<CFixedReader>* object = nullptr;
    EXPECT_HRESULT_SUCCEEDED(ATL::CComObject<CFixedReader>::CreateInstance(&object));
    object->m_values = values;
    // CreateInstance returns an object with a reference count of zero. This call takes the first
    // reference, and the returned smart pointer owns it.
    object->QueryInterface(IID_IWICMetadataQueryReader, reinterpret_cast<void**>(&reader));
    return reader;
}

CImgInfo ImageInfo(const std::string& gif, int frames)
{
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    wic::CreateGifMetadataReader(MemoryStream(gif), -1, reader);
    CImgInfo info;
    // Set before the read, because the outcome depends on it: a GIF with 1 frame is expected to
    // leave m_compose false and one with 2 frames to set it.
    info.m_frames = frames;
    CImgInfo::ReadMetadata(reader, info);
    return info;
}

TEST(ImgInfoReadMetadata, PixelAspectFromTheScreenDescriptor)
{
    // The aspect is (byte + 15) / 64: 49 gives 64 / 64 = 1, 1 gives 16 / 64 = 0.25 and 113 gives
    // 128 / 64 = 2. A byte of 0 means that no aspect is stated, so it stays 1.
    const std::pair<BYTE, double> cases[] = {{49, 1.0}, {1, 0.25}, {0, 1.0}, {113, 2.0}};
    for (const auto& [byte, aspect] : cases) {
        SCOPED_TRACE(int(byte));
        const CImgInfo info = ImageInfo(CGifBuilder().Header(8, 6, 3, byte).Image(0, 0, 1, 1).Trailer().Bytes(), 1);
        EXPECT_DOUBLE_EQ(info.m_aspect, aspect);
        EXPECT_EQ(info.m_width, 8);
        EXPECT_EQ(info.m_height, 6);
        EXPECT_EQ(info.m_bk, 3);
        EXPECT_FALSE(info.m_compose);
    }
}

TEST(ImgInfoReadMetadata, LoopCountOnlyFromAValidLoopBlock)
{
    struct Case
    {
        const char* name;
        std::string identifier;
        std::vector<std::string> blocks;
        // 0 means endless, and -1 that no valid loop count was found.
        int loop;
    };
    // A loop block is the id 1 followed by a 16-bit count, low byte first: 04 01 is 0x0104, or
    // 260. Blocks with another id are skipped, so a valid one may follow them. The lengths are
    // explicit because the data holds zero bytes, which would end a plain literal.
    const Case cases[] = {
        {"NETSCAPE, endless", "NETSCAPE2.0", {std::string("\x01\x00\x00", 3)}, 0},
        {"NETSCAPE, 3 times", "NETSCAPE2.0", {std::string("\x01\x03\x00", 3)}, 3},
        {"ANIMEXTS, 260 times", "ANIMEXTS1.0", {std::string("\x01\x04\x01", 3)}, 260},
        {"sub-block id 2", "NETSCAPE2.0", {std::string("\x02\x05\x00", 3)}, -1},
        {"a buffering block first", "NETSCAPE2.0", {std::string("\x02\x00\x10\x00\x00", 5), std::string("\x01\x03\x00", 3)}, 3},
        {"a short block", "NETSCAPE2.0", {std::string("\x01\x05", 2)}, -1},
        {"another application", "XMP DataXMP", {std::string("\x01\x05\x00", 3)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CImgInfo info = ImageInfo(
            CGifBuilder().Header(1, 1).Application(c.identifier, c.blocks).Image(0, 0, 1, 1).Image(0, 0, 1, 1).Trailer().Bytes(),
            2);
        EXPECT_EQ(info.m_loop, c.loop);
        EXPECT_TRUE(info.m_compose);
    }
}

TEST(ImgInfoReadMetadata, LoopCountFromWhereEncodersPutTheExtension)
{
    const std::string xmp = "XMP DataXMP";
    // 40 sub-blocks of 255 bytes, the longest GIF allows, put 10200 bytes ahead of the loop
    // extension, so the reader has to walk the blocks to find it.
    const std::vector<std::string> bigXmp(40, std::string(255, 'x'));
    struct Case
    {
        const char* name;
        std::string gif;
        int loop;
    };
    // The extension counts wherever it stands before the first image. After that image it is
    // ignored, and the result stays -1.
    const Case cases[] = {
        {"after the frame's graphic control, endless",
         CGifBuilder().Header(2, 2).GraphicControl(0, 40).Netscape(0).Image(0, 0, 1, 1).Image(0, 0, 1, 1).Trailer().Bytes(),
         0},
        {"after the frame's graphic control, 3 times",
         CGifBuilder().Header(2, 2).GraphicControl(0, 40).Netscape(3).Image(0, 0, 1, 1).Image(0, 0, 1, 1).Trailer().Bytes(),
         3},
        {"after a comment and another application",
         CGifBuilder()
             .Header(2, 2)
             .Comment("c")
             .Application(xmp, bigXmp)
             .GraphicControl(0, 40)
             .Netscape(7)
             .Image(0, 0, 1, 1)
             .Image(0, 0, 1, 1)
             .Trailer()
             .Bytes(),
         7},
        {"none", CGifBuilder().Header(2, 2).GraphicControl(0, 40).Image(0, 0, 1, 1).Image(0, 0, 1, 1).Trailer().Bytes(),
         -1},
        {"only after the first image",
         CGifBuilder().Header(2, 2).Image(0, 0, 1, 1).Netscape(0).Image(0, 0, 1, 1).Trailer().Bytes(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageInfo(c.gif, 2).m_loop, c.loop);
    }
}

TEST(ImgInfoReadMetadata, AnimatedPngPlayCountWinsOverAnExtension)
{
    const CImgInfo info = [] {
        CImgInfo read;
        read.m_frames = 1;
        // Both names answer here, and the value kept must be the one from acTL.
        CImgInfo::ReadMetadata(FixedReader({{L"/acTL/NumPlays", {VT_UI2, 2}},
                                            {L"/appext/data", {VT_UI2, 9}}}),
                               read);
        return read;
    }();
    EXPECT_EQ(info.m_loop, 2);
    EXPECT_FALSE(info.m_compose);  // not a GIF or PNG container
}

TEST(ImgInfoPerFrameReadMetadata, KeepsTheCallersValuesForWhatIsMissingOrOutOfRange)
{
    struct Case
    {
        const char* name;
        std::map<std::wstring, std::pair<VARTYPE, ULONG>> values;
        int orientation;
        int delay;
        int disposal;
        RECT bounds;
    };
    // Orientation counts from 1 to 8, so 9 and 0 leave the caller's 1. Delays are hundredths of a
    // second turned into milliseconds: 7 becomes 70, while an explicit 0 becomes 90 and a missing
    // one stays 0. Disposal 5 is out of range and a VT_UI2 disposal has the wrong type, so both
    // leave 0. Without a left edge, right is 0 + 10 and bottom is 4 + 3 = 7.
    const Case cases[] = {
        {"orientation 6, delay 7", {{L"/app1/ifd/{ushort=274}", {VT_UI2, 6}}, {L"/grctlext/Delay", {VT_UI2, 7}}}, 6, 70,
         0, {0, 0, 0, 0}},
        {"orientation 9, delay 0", {{L"/app1/ifd/{ushort=274}", {VT_UI2, 9}}, {L"/grctlext/Delay", {VT_UI2, 0}}}, 1, 90,
         0, {0, 0, 0, 0}},
        {"orientation 0, disposal 5", {{L"/app1/ifd/{ushort=274}", {VT_UI2, 0}}, {L"/grctlext/Disposal", {VT_UI1, 5}}},
         1, 0, 0, {0, 0, 0, 0}},
        {"disposal of another type", {{L"/grctlext/Disposal", {VT_UI2, 2}}}, 1, 0, 0, {0, 0, 0, 0}},
        {"width without left", {{L"/imgdesc/Width", {VT_UI2, 10}}, {L"/imgdesc/Top", {VT_UI2, 4}},
                                {L"/imgdesc/Height", {VT_UI2, 3}}, {L"/grctlext/Disposal", {VT_UI1, 3}}},
         1, 0, 3, {0, 4, 10, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImgInfoPerFrame info;
        // The caller's value, which must survive when the orientation is missing or invalid.
        info.m_orientation = 1;
        CImgInfoPerFrame::ReadMetadata(FixedReader(c.values), info);
        EXPECT_EQ(info.m_orientation, c.orientation);
        EXPECT_EQ(info.m_delay, c.delay);
        EXPECT_EQ(info.m_disposal, c.disposal);
        EXPECT_TRUE(EqualRect(&info.m_bounds, &c.bounds));
        // No case carries a blend operation, so this keeps its default.
        EXPECT_FALSE(info.m_replace);
    }
}

TEST(ImgInfoPerFrameReadMetadata, ReadsAGifFrame)
{
    // The two frames differ in every value, so reading the wrong one would show. There is no
    // trailer, and the second frame must still be readable.
    const std::string gif =
        CGifBuilder().Header(9, 9).GraphicControl(2, 0).Image(0, 0, 1, 1).GraphicControl(3, 12).Image(2, 3, 4, 5).Bytes();
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    wic::CreateGifMetadataReader(MemoryStream(gif), 1, reader);
    CImgInfoPerFrame info;
    CImgInfoPerFrame::ReadMetadata(reader, info);
    EXPECT_EQ(info.m_delay, 120);
    EXPECT_EQ(info.m_disposal, DISPOSAL_PREVIOUS);
    // Right and bottom are sums: 2 + 4 = 6 and 3 + 5 = 8.
    const RECT bounds = {2, 3, 6, 8};
    EXPECT_TRUE(EqualRect(&info.m_bounds, &bounds));
}

}  // namespace
