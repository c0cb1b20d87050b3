/*
 * Decodes JPEG files built in memory through the IWICBitmapSource that CreateIjgSource makes, and
 * checks pixels, size, format, resolution and failures. WriteJpeg encodes a pattern function,
 * MemoryStream wraps the bytes, Source opens them at a power-of-two reduction, and Rows copies
 * full-width rows and checks the result code. Where a source must not read too much, CBrokenStream
 * stands between it and the bytes and fails reads past a limit. Header reading and the search for
 * a JPEG behind leading data are tested on their own as well.
 */
#include "DecoderFixtures.h"
#include "ImagingTestUtil.h"
#include "resources/strings/imaging.h"

#include "imaging/IjgSource.h"
#include "imaging/ImageStream.h"
#include "imaging/SourceError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using fvt_test::ThrownId;
using fvt_test::CJpegOptions;
using fvt_test::WriteJpeg;
using fvt_test::MemoryStream;
using fvt_test::ProgressiveOptions;

// Red climbs by 8 per column and green by 8 per row, while blue stays at 200. The cast wraps every
// 32 steps: x = 31 gives 248 and x = 32 gives 0 again, so a 64 pixel row holds two ramps.
BYTE Gradient(int x, int y, int c)
{
    return static_cast<BYTE>(c == 0 ? x * 8 : c == 1 ? y * 8 : 200);
}

// Takes the top byte of a multiplicative hash of the position. The result depends on nothing else,
// so two decodes can be compared byte for byte. It compresses badly, which gives files long enough
// to span several read blocks. The product is taken in uint32_t, where overflow wraps by
// definition.
BYTE Noise(int x, int y, int c)
{
    return static_cast<BYTE>((static_cast<uint32_t>(x * 7919 + y * 104729 + c * 31) * 2654435761u) >> 24);
}

// The image is reduced by 2 to the power of shift, so 3 means an eighth. Failure to open surfaces
// as an exception and not as a null source, which is what lets ThrownId check it.
ATL::CComPtr<IWICBitmapSource> Source(IStream* stream, UINT shift = 0)
{
    ATL::CComPtr<IWICBitmapSource> source;
    wic::CreateIjgSource(stream, shift, source);
    return source;
}

// Copies height rows from y at full width with no padding between them, so row n of the result
// starts at n * width * bytesPerPixel. bytesPerPixel must match the source's format. The buffer is
// returned even when a failure is expected, and then its content means nothing. EXPECT macros are
// used because ASSERT macros cannot return from a function that yields a value.
std::vector<BYTE> Rows(IWICBitmapSource* source, int y, int height, UINT bytesPerPixel, HRESULT expected = S_OK)
{
    UINT width = 0, h = 0;
    EXPECT_HRESULT_SUCCEEDED(source->GetSize(&width, &h));
    const WICRect rect = {0, y, static_cast<INT>(width), height};
    std::vector<BYTE> bytes(static_cast<size_t>(width) * bytesPerPixel * height);
    EXPECT_EQ(source->CopyPixels(&rect, width * bytesPerPixel, static_cast<UINT>(bytes.size()), bytes.data()), expected);
    return bytes;
}

// Sizes are asserted first because the loop indexes both vectors by the length of actual. The
// first byte out of tolerance ends this helper, but the calling test goes on.
void ExpectNear(const std::vector<BYTE>& actual, const std::vector<BYTE>& expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance) << "byte " << i;
}

TEST(IjgSource, DecodesAProgressiveJpegAtEveryScale)
{
    // Both sides divide by 8, so each reduction gives exact sizes, down to 8 by 6 at shift 3.
    const CJpegOptions options = ProgressiveOptions(64, 48);
    const std::string jpeg = WriteJpeg(options, &Gradient);
    for (UINT shift = 0; shift <= 3; ++shift) {
        SCOPED_TRACE(shift);
        ATL::CComPtr<IWICBitmapSource> source = Source(MemoryStream(jpeg), shift);
        UINT width = 0, height = 0;
        ASSERT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
        EXPECT_EQ(width, 64u >> shift);
        EXPECT_EQ(height, 48u >> shift);
        WICPixelFormatGUID format = {};
        ASSERT_HRESULT_SUCCEEDED(source->GetPixelFormat(&format));
        EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA));
        // BGRA: blue 200 first, red (x * 8) third, opaque.
        const std::vector<BYTE> row = Rows(source, 0, 1, 4);
        EXPECT_NEAR(row[0], 200, 6);
        // At full size the red ends are 0 and 63 * 8 = 504, which wraps to 248. At an eighth the
        // first pixel averages columns 0 to 7, about 28, and the last averages columns 56 to 63,
        // about 220. A gap of 100 therefore holds at each scale.
        EXPECT_LT(row[2] + 100, row[4 * (width - 1) + 2]);
        EXPECT_EQ(row[3], 255);
    }
}

TEST(IjgSource, GreyAndCmykKeepTheirComponents)
{
    CJpegOptions grey;
    grey.components = 1;
    ATL::CComPtr<IWICBitmapSource> source = Source(MemoryStream(WriteJpeg(grey, [](int, int, int) -> BYTE { return 77; })));
    WICPixelFormatGUID format = {};
    ASSERT_HRESULT_SUCCEEDED(source->GetPixelFormat(&format));
    EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat8bppGray));
    ExpectNear(Rows(source, 3, 1, 1), std::vector<BYTE>(16, 77), 2);

    // JPEG files store CMYK inverted (Adobe); WIC's CMYK is plain.
    CJpegOptions cmyk;
    cmyk.components = 4;
    source = Source(MemoryStream(WriteJpeg(cmyk, [](int, int, int c) -> BYTE { return static_cast<BYTE>(10 + 20 * c); })));
    ASSERT_HRESULT_SUCCEEDED(source->GetPixelFormat(&format));
    EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK));
    const std::vector<BYTE> row = Rows(source, 0, 1, 4);
    // The samples written are 10, 30, 50 and 70, and each comes back as 255 minus itself: 245,
    // 225, 205, 185.
    ExpectNear({row.begin(), row.begin() + 4}, {245, 225, 205, 185}, 3);
}

TEST(IjgSource, ResolutionFromTheJfifDensity)
{
    struct Case
    {
        int unit;
        int density;
        double dpi;
    };
    // Unit 1 is dots per inch and passes through. Unit 2 is dots per centimetre, so 28 * 2.54 =
    // 71.12. Unit 0 gives only an aspect ratio, which is reported as a resolution of 0 whatever
    // the density.
    const Case cases[] = {{1, 72, 72.0}, {2, 28, 71.12}, {0, 1, 0.0}, {0, 2, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " density " << c.density);
        CJpegOptions options;
        options.densityUnit = c.unit;
        options.densityX = options.densityY = c.density;
        // Starting at -1 shows that an expected 0 was really written by the call.
        double dpiX = -1, dpiY = -1;
        ASSERT_HRESULT_SUCCEEDED(Source(MemoryStream(WriteJpeg(options, &Gradient)))->GetResolution(&dpiX, &dpiY));
        EXPECT_NEAR(dpiX, c.dpi, 1e-9);
        EXPECT_NEAR(dpiY, c.dpi, 1e-9);
    }
}

// Also for a progressive image at an eighth, which stops reading early.
TEST(IjgSource, GoingBackUpDecodesFromTheStartAgain)
{
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        CJpegOptions options;
        // 128 by 320 at an eighth is 16 by 40, the size of the baseline case. Both therefore have
        // 64 bytes in a row, and the offsets below fit either.
        options.width = progressive ? 128 : 16;
        options.height = progressive ? 320 : 40;
        options.progressive = progressive;
        ATL::CComPtr<IStream> stream = MemoryStream(WriteJpeg(options, &Noise));
        const UINT shift = progressive ? 3 : 0;
        const std::vector<BYTE> whole = Rows(Source(stream, shift), 0, 40, 4);
        // A fresh source is asked for rows 20 to 29 first and then for rows 5 to 9, which lie
        // above what it has already decoded. Both parts must equal the same rows of the
        // top-to-bottom decode.
        ATL::CComPtr<IWICBitmapSource> source = Source(stream, shift);
        const std::vector<BYTE> lower = Rows(source, 20, 10, 4);
        const std::vector<BYTE> upper = Rows(source, 5, 5, 4);
        EXPECT_EQ(lower, std::vector<BYTE>(whole.begin() + 20 * 64, whole.begin() + 30 * 64));
        EXPECT_EQ(upper, std::vector<BYTE>(whole.begin() + 5 * 64, whole.begin() + 10 * 64));
    }
}

TEST(IjgSource, RefusesBadRequests)
{
    ATL::CComPtr<IWICBitmapSource> source = Source(MemoryStream(WriteJpeg(CJpegOptions(), &Gradient)));
    std::vector<BYTE> buffer(16 * 4 * 16);
    // Rows 10 to 16 are asked for, but the last row is 15. The buffer is large enough, so only the
    // rectangle can be the cause.
    const WICRect outside = {0, 10, 16, 7};
    EXPECT_EQ(source->CopyPixels(&outside, 64, static_cast<UINT>(buffer.size()), buffer.data()), E_INVALIDARG);
    const WICRect all = {0, 0, 16, 16};
    // The rectangle is valid and needs 64 * 16 = 1024 bytes, and the size passed is 1023.
    EXPECT_EQ(source->CopyPixels(&all, 64, static_cast<UINT>(buffer.size()) - 1, buffer.data()), E_INVALIDARG);
}

TEST(IjgSource, WhatLibjpegCannotStartIs53975)
{
    const std::string jpeg = WriteJpeg(CJpegOptions(), &Gradient);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""}, {"the header cut", jpeg.substr(0, 100)}, {"not a JPEG", std::string(300, 'x')}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // No row is requested: the error must come from creating the source, before a caller can
        // hold one.
        EXPECT_EQ(ThrownId([&] { Source(MemoryStream(bytes)); }), IDS_WIC_FAILED_CREATE_DECODER_STREAM);
    }
}

// Also a progressive file cut before its DC is whole, read at an eighth.
TEST(IjgSource, ATruncatedScanEndsAsIfTheFileEndedThere)
{
    for (const bool progressive : {false, true}) {
        for (const UINT shift : {0u, 3u}) {
            SCOPED_TRACE(progressive * 10 + shift);
            // Width and height are multiples of 8, so 64 >> shift rows cover the whole reduced
            // image.
            CJpegOptions options;
            options.width = 64;
            options.height = 64;
            options.components = progressive ? 1 : 3;
            options.progressive = progressive;
            const std::string jpeg = WriteJpeg(options, &Gradient);
            ATL::CComPtr<IWICBitmapSource> source =
                Source(MemoryStream(jpeg.substr(0, jpeg.size() * (progressive ? 1 : 2) / 3)), shift);
            // A baseline file keeps two thirds of its bytes and a progressive one only a third.
            // Rows expects S_OK by default, so a scan that stops short must not fail the copy. The
            // pixels are not checked.
            Rows(source, 0, static_cast<int>(64u >> shift), progressive ? 1 : 4);
        }
    }
}

// A stream whose reads fail past a point: a file on a share that goes away.
// No real stream here can fail in the middle.
class CBrokenStream : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IStream
{
public:
    // Lets QueryInterface answer for IStream, which the decoder needs to use this object as an
    // ordinary stream.
    BEGIN_COM_MAP(CBrokenStream)
    COM_INTERFACE_ENTRY(IStream)
    END_COM_MAP()

    STDMETHOD(Read)(void* data, ULONG count, ULONG* read) override
    {
        // The position is asked of the inner stream each time, by a seek of zero bytes, so no
        // second copy of it has to be kept in step with Seek.
        ULARGE_INTEGER position = {};
        m_inner->Seek({}, STREAM_SEEK_CUR, &position);
        // A request that would cross the limit is refused whole, with nothing read and the
        // position unchanged. With a limit of 8192, 4096 bytes at 4096 pass, since 8192 is not
        // above the limit, and the same request at 8192 fails.
        if (position.QuadPart + count > m_limit)
            return STG_E_READFAULT;
        return m_inner->Read(data, count, read);
    }
    STDMETHOD(Write)(const void* data, ULONG count, ULONG* written) override { return m_inner->Write(data, count, written); }
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_inner->Seek(move, origin, position);
    }
    // The calls from here on that return E_NOTIMPL have no part in these tests. Code that starts
    // to depend on one of them will see a failure here.
    STDMETHOD(SetSize)(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHOD(CopyTo)(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHOD(Commit)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Revert)() override { return E_NOTIMPL; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stat)(STATSTG* stat, DWORD flags) override { return m_inner->Stat(stat, flags); }
    STDMETHOD(Clone)(IStream**) override { return E_NOTIMPL; }

    // Must be set before the object is used as a stream, because the forwarding methods call it
    // without a check.
    ATL::CComPtr<IStream> m_inner;
    // Counted in bytes from the start of the inner stream. Left at 0, it refuses every read of one
    // byte or more.
    ULONGLONG m_limit = 0;
};

TEST(IjgSource, ARowThatCannotBeReadFailsTheCopy)
{
    CJpegOptions options;
    options.width = 256;
    options.height = 256;
    const std::string jpeg = WriteJpeg(options, [](int x, int y, int) -> BYTE { return static_cast<BYTE>(x * y); });
    ATL::CComObject<CBrokenStream>* broken = nullptr;
    ASSERT_HRESULT_SUCCEEDED(ATL::CComObject<CBrokenStream>::CreateInstance(&broken));
    // CreateInstance hands over an object with a reference count of zero. This pointer takes the
    // first reference and so owns it, while the raw pointer stays valid only for setting the
    // members.
    ATL::CComPtr<IStream> stream(broken);
    broken->m_inner = MemoryStream(jpeg);
    // Two blocks of 4096 stay readable: enough for the source to open, not enough for all the
    // rows. The assertion below makes sure that the file goes on beyond them.
    broken->m_limit = 4096 * 2;
    ASSERT_GT(jpeg.size(), 4096u * 3);
    ATL::CComPtr<IWICBitmapSource> source = Source(stream);
    Rows(source, 0, 256, 4, WINCODEC_ERR_BADIMAGE);
    // And stays failed rather than handing out stale rows.
    Rows(source, 250, 6, 4, WINCODEC_ERR_BADIMAGE);
}

// A colour image that hardly compresses, for tests that compare exact bytes or need a file of
// several blocks.
std::string NoiseJpeg(int width, int height)
{
    CJpegOptions options;
    options.width = width;
    options.height = height;
    return WriteJpeg(options, &Noise);
}

// The header of a progressive JPEG's scan number (from 1).
size_t ScanHeader(const std::string& jpeg, int number)
{
    // Inside coded scan data a 0xFF byte is followed by a zero or a restart marker, so FF DA found
    // there is a real scan header. Each search starts two bytes after the previous hit. If the
    // file has fewer scans the result is npos, which callers must check.
    size_t at = 0;
    for (int i = 0; i < number && at != std::string::npos; ++i)
        at = jpeg.find("\xFF\xDA", i == 0 ? 0 : at + 2, 2);
    return at;
}

// At 1/8 a progressive image decodes once every coefficient its output uses
// has come, without waiting for their last bits: the full-size component's
// DC alone, whose last bit comes after the AC scans, and the lowest AC
// coefficients of half-size chroma (scaled up by its transform). Nothing
// after those scans is read. Each sample stays within a level of libjpeg's
// decode of the whole file, the half-size chroma of noise within a few. At
// 1/4 every scan is needed.
TEST(IjgSource, AProgressiveJpegAtAnEighthReadsOnlyTheScansItsOutputUses)
{
    // scansUsed is how many leading scans must be enough for the output at an eighth, and levels
    // is the largest difference allowed for a sample.
    const struct
    {
        int components;
        bool fullChroma;
        int scansUsed;
        int levels;
    } cases[] = {{1, false, 1, 1}, {3, true, 1, 1}, {3, false, 4, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components * 10 + c.fullChroma);
        const CJpegOptions options = ProgressiveOptions(256, 192, c.components, c.fullChroma);
        const std::string jpeg = WriteJpeg(options, &Noise);
        const size_t next = ScanHeader(jpeg, c.scansUsed + 1);
        ASSERT_NE(next, std::string::npos);
        // Reads go in blocks of 4096: the one holding the next scan's header
        // is readable, nothing after it.
        const ULONGLONG limit = (next / 4096 + 1) * 4096;
        // With the next header at byte 5000 the limit is (1 + 1) * 4096 = 8192. The file must go
        // on for more than a block after that, or a source that reads too far would not be caught.
        ASSERT_GT(jpeg.size(), limit + 4096);

        ATL::CComObject<CBrokenStream>* broken = nullptr;
        ASSERT_HRESULT_SUCCEEDED(ATL::CComObject<CBrokenStream>::CreateInstance(&broken));
        ATL::CComPtr<IStream> stream(broken);
        broken->m_inner = MemoryStream(jpeg);
        broken->m_limit = limit;
        const UINT bytesPerPixel = c.components == 1 ? 1 : 4;
        // 192 rows at an eighth are 24. Rows expects S_OK, so this fails if the source asks for
        // anything past the limit.
        const std::vector<BYTE> eighth = Rows(Source(stream, 3), 0, 24, bytesPerPixel);
        // The reference is decoded from the unrestricted bytes at the same reduction, so it
        // includes the scans the source must do without.
        const fvt_test::CDecodedJpeg expected = fvt_test::DecodeJpeg(jpeg, 8);
        // The loops below index samples as tightly packed pixels, which holds only if this product
        // matches.
        ASSERT_EQ(expected.width * expected.height * c.components, static_cast<int>(expected.samples.size()));
        int farthest = 0;
        for (int i = 0; i < expected.width * expected.height; ++i) {
            // For colour, k = 0 is red and is compared with byte 2 of the pixel, and k = 2 is blue
            // and is compared with byte 0. Grey has a single byte at offset 0.
            for (int k = 0; k < c.components; ++k) {
                // BGRA against RGB.
                const size_t at = static_cast<size_t>(i) * bytesPerPixel + (c.components == 1 ? 0 : 2 - k);
                const BYTE whole = static_cast<BYTE>(expected.samples[static_cast<size_t>(i * c.components + k)]);
                farthest = std::max(farthest, std::abs(eighth[at] - whole));
            }
        }
        EXPECT_LE(farthest, c.levels);
        // The same limited stream at a quarter must fail, which shows that the limit really
        // withholds data and that the success above came from stopping early.
        Rows(Source(stream, 2), 0, 48, bytesPerPixel, WINCODEC_ERR_BADIMAGE);
    }
}

// A progressive image of more scans than the bound fails: 600 copies of its
// first AC scan.
TEST(IjgSource, ScansBeyondTheBoundFail)
{
    const CJpegOptions options = ProgressiveOptions(64, 64, 1);
    const std::string jpeg = WriteJpeg(options, &Noise);
    // The piece repeated below runs from the second scan's header up to the third's, so it carries
    // the scan data and whatever stands between the two headers.
    const size_t second = ScanHeader(jpeg, 2);
    const size_t third = ScanHeader(jpeg, 3);
    ASSERT_NE(third, std::string::npos);
    // The file keeps its start through the second scan, then gets 600 more copies of that scan,
    // then the rest from the third header on. Its structure stays that of a normal file, only with
    // far more scans.
    std::string hostile = jpeg.substr(0, third);
    for (int i = 0; i < 600; ++i)
        hostile += jpeg.substr(second, third - second);
    hostile += jpeg.substr(third);

    ATL::CComPtr<IWICBitmapSource> source = Source(MemoryStream(hostile), 2);
    Rows(source, 0, 8, 1, WINCODEC_ERR_BADIMAGE);
    // The bad image code alone could have other causes. The number 500 in the reason ties this
    // failure to the bound on scans.
    EXPECT_NE(TakeFailureReason().find(L"500"), std::wstring::npos);
}

// Sources of one decoder share its stream, and others (WIC) read it between
// their rows: each source reads from its own place and leaves the stream
// where it found it.
TEST(IjgSource, EachSourceReadsFromItsOwnPlaceInTheSharedStream)
{
    const std::string jpeg = NoiseJpeg(96, 400);
    // The file must be longer than a few blocks, so that the full-size source still has data to
    // fetch after its first ten rows.
    ASSERT_GT(jpeg.size(), 3u * 4096);
    ATL::CComPtr<IStream> stream = MemoryStream(jpeg);
    // The expected rows come from separate streams, so nothing done to the shared one can affect
    // them.
    const std::vector<BYTE> whole = Rows(Source(MemoryStream(jpeg)), 0, 400, 4);
    const std::vector<BYTE> wholeEighth = Rows(Source(MemoryStream(jpeg), 3), 0, 50, 4);

    // This source stays open with ten rows read while a second one decodes the whole image from
    // the same stream.
    ATL::CComPtr<IWICBitmapSource> full = Source(stream);
    const std::vector<BYTE> top = Rows(full, 0, 10, 4);
    EXPECT_EQ(Rows(Source(stream, 3), 0, 50, 4), wholeEighth);
    // Stands for an outside reader that leaves the stream somewhere unrelated. The next rows must
    // still continue from row 10, and the stream must then be back at 5.
    SeekStream(stream, 5, STREAM_SEEK_SET);
    const std::vector<BYTE> rest = Rows(full, 10, 390, 4);
    EXPECT_EQ(GetStreamPosition(stream), 5u);

    std::vector<BYTE> both = top;
    both.insert(both.end(), rest.begin(), rest.end());
    EXPECT_TRUE(both == whole) << "the rows after the reduced decode differ";
}

TEST(IjgSource, PartOfTheWidthEqualsTheWholeRows)
{
    const std::string jpeg = NoiseJpeg(40, 24);
    const std::vector<BYTE> whole = Rows(Source(MemoryStream(jpeg)), 0, 24, 4);
    ATL::CComPtr<IWICBitmapSource> source = Source(MemoryStream(jpeg));
    // Ten pixels from column 3 and six rows from row 4, packed at 10 * 4 = 40 bytes a row.
    const WICRect rect = {3, 4, 10, 6};
    std::vector<BYTE> part(10 * 4 * 6);
    ASSERT_HRESULT_SUCCEEDED(source->CopyPixels(&rect, 40, static_cast<UINT>(part.size()), part.data()));
    for (int y = 0; y < 6; ++y) {
        SCOPED_TRACE(y);
        // A whole row is 40 * 4 = 160 bytes and the part begins 3 * 4 = 12 bytes into it, so its
        // first row starts at 4 * 160 + 12 = 652.
        const auto from = whole.begin() + (4 + y) * 160 + 3 * 4;
        EXPECT_TRUE(std::equal(from, from + 40, part.begin() + y * 40));
    }
}

TEST(ReadJpegHeader, KeepsTheColourProfileAndTheExifBlock)
{
    CJpegOptions options;
    options.exif = fvt_test::ExifWithOrientation(6);
    // Longer than one marker holds: the profile comes in two chunks.
    for (int i = 0; i < 70000; ++i)
        options.iccProfile += static_cast<char>(Noise(i, 0, 0));
    wic::CJpegHeader header;
    ASSERT_TRUE(wic::ReadJpegHeader(MemoryStream(WriteJpeg(options, &Gradient)), header));
    EXPECT_EQ(header.exif, options.exif);
    EXPECT_TRUE(std::string(header.iccProfile.begin(), header.iccProfile.end()) == options.iccProfile);

    // The header object is used again on purpose: a file without profile or EXIF must clear what
    // the previous read left in it.
    ASSERT_TRUE(wic::ReadJpegHeader(MemoryStream(WriteJpeg(CJpegOptions(), &Gradient)), header));
    EXPECT_TRUE(header.exif.empty());
    EXPECT_TRUE(header.iccProfile.empty());
    // Data that is no JPEG gives false here, where creating a source from it throws.
    EXPECT_FALSE(wic::ReadJpegHeader(MemoryStream(std::string(300, 'x')), header));
}

// An APP1 marker of the given data.
std::string App1(const std::string& data)
{
    // The length field counts its own two bytes and is stored high byte first: 258 bytes of data
    // give 260, written as 01 04. It has 16 bits, so data may be at most 65533 bytes.
    const size_t length = data.size() + 2;
    return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + data;
}

// Extended XMP (Adobe's) fills APP1 markers by the hundred before the first
// scan; a second EXIF block after the first is not the picture's.
TEST(ReadJpegHeader, KeepsTheFirstExifBlockPastXmpMarkers)
{
    CJpegOptions options;
    options.exif = fvt_test::ExifWithOrientation(3);
    std::string jpeg = WriteJpeg(options, &Gradient);
    std::string before;
    for (int i = 0; i < 40; ++i)
        before += App1("http://ns.adobe.com/xmp/extension/" + std::string(60000, static_cast<char>('a' + i % 26)));
    // The literal holds two zero bytes, so its length of 6 is given explicitly. Without it the
    // string would end after the four letters.
    const std::string later = App1(std::string("Exif\0\0", 6) + fvt_test::ExifWithOrientation(8));
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // The later position is filled first. Inserting at 2 before this would shift the scan header
    // and leave the offset in scan pointing elsewhere. Offset 2 is just behind the start marker.
    jpeg.insert(scan, later);
    jpeg.insert(2, before);
    wic::CJpegHeader header;
    ASSERT_TRUE(wic::ReadJpegHeader(MemoryStream(jpeg), header));
    EXPECT_EQ(header.exif, options.exif);
    const std::vector<BYTE> row = Rows(Source(MemoryStream(jpeg)), 0, 1, 4);
    EXPECT_EQ(row[3], 255) << "the picture after them decodes";
}

TEST(FindJpegStart, SkipsLeadingDataBeforeTheStartMarker)
{
    auto window = [](size_t size) { return std::string(size, 'x'); };
    struct Case
    {
        const char* name;
        std::string bytes;
        UINT32 offset;
    };
    // The start marker counts only after the Photoshop signature: at 40, behind the one at 20, it
    // is found, but at 10 it is not. With the Macintosh signature at 32 the marker is expected at
    // 512, and one at 100 is ignored. When nothing fits, the offset is 0.
    std::string photoshop = window(1024);
    photoshop.replace(20, 8, "JPEG8BIM");
    photoshop.replace(40, 2, "\xFF\xD8");
    std::string beforeMarker = photoshop;
    beforeMarker.replace(10, 2, "\xFF\xD8");
    beforeMarker.replace(40, 2, "xx");
    std::string mac = window(1024);
    mac.replace(32, 5, "MAC_3");
    mac.replace(512, 2, "\xFF\xD8");
    std::string macWithout = mac;
    macWithout.replace(512, 2, "xx");
    macWithout.replace(100, 2, "\xFF\xD8");
    const Case cases[] = {
        {"after a Photoshop block", photoshop, 40},
        {"only before the block", beforeMarker, 0},
        {"after a Macintosh header", mac, 512},
        {"a Macintosh header without a marker", macWithout, 0},
        {"plain", "\xFF\xD8" + window(300), 0},
        {"shorter than the window", window(50) + "\xFF\xD8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ATL::CComPtr<IStream> stream = MemoryStream(c.bytes);
        // 99 is no expected answer, so a call that leaves the offset unset fails the test.
        UINT32 offset = 99;
        // Offsets are counted from the start of the stream and not from this position: the first
        // case still gives 40. Afterwards the position must be 3 again.
        SeekStream(stream, 3, STREAM_SEEK_SET);
        ASSERT_HRESULT_SUCCEEDED(wic::FindJpegStart(stream, offset));
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(GetStreamPosition(stream), 3u);
    }
}

TEST(IjgSource, DecodesAJpegBehindLeadingData)
{
    std::string lead(100, 'x');
    lead.replace(0, 8, "JPEG8BIM");
    const std::string jpeg = WriteJpeg(CJpegOptions(), &Gradient);
    ATL::CComPtr<IWICBitmapSource> source = Source(MemoryStream(lead + jpeg));
    UINT width = 0, height = 0;
    ASSERT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
    EXPECT_EQ(width, 16u);
    // The tolerance is 0 because the same JPEG bytes are decoded both times, once from offset 100
    // and once from the start.
    ExpectNear(Rows(source, 0, 16, 4), Rows(Source(MemoryStream(jpeg)), 0, 16, 4), 0);
}

}  // namespace
