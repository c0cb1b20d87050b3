/*
 * Tests the decoder that hands files to Susie plug-ins, and the order in which OpenImageDecoder
 * tries its decoders. CFakePlugIn records what it is given, so a test can check both halves of the
 * exchange: opening shows each plug-in the path and a header block until one accepts, and GetFrame
 * then passes that one the whole file. The remaining tests cover which error a caller gets when no
 * plug-in exists, the user cancels, the file is too long, or no decoder can read it.
 */
#include "ImagingTestUtil.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "foundation/Terminable.h"
#include "imaging/DecoderOrder.h"
#include "imaging/ImageDecoderSpi.h"
#include "support/TempDir.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

namespace {

using fvt_test::ThrownId;
using fvt_test::MemoryStream;

// A plug-in that keeps what it was shown. The plug-in server never runs in
// the program, so plug-ins exist only as fakes.
class CFakePlugIn : public CSusiePlugIn
{
public:
    explicit CFakePlugIn(bool supports) : m_supports(supports) {}

    // The decoder asks only IsSupported and GetPictureDib.
    void Load(const std::wstring&) override {}
    std::string GetPluginInfo(int) override { return {}; }
    void GetPicture(const BYTE*, UINT32, CGlobalMemory&, CGlobalMemory&) override {}
    void GetArchiveInfo(const std::wstring&, CGlobalMemory&) override {}
    void GetFileInfo(const std::wstring&, const std::wstring&, BYTE*) override {}
    void GetFile(const std::wstring&, int, CGlobalMemory&) override {}

    bool IsSupported(const std::string& path, const BYTE* header) override
    {
        m_path = path;
        // Copies a full block whatever the file's length, so the caller has to supply kHeaderSize
        // readable bytes even for a shorter file.
        m_header.assign(header, header + CImageDecoderSpi::kHeaderSize);
        return m_supports;
    }

    void GetPictureDib(std::shared_ptr<CDib>& dib, const BYTE* bytes, UINT32 size) override
    {
        m_file.assign(bytes, bytes + size);
        // The bytes do not influence the picture: it is always 3 by 2 pixels at 24 bits, a size
        // the tests can recognise in the frame.
        dib = std::make_shared<CDib>();
        dib->Create(sizeof(BITMAPINFOHEADER), 3, 2, 24, 0, BI_RGB, 0);
    }

    bool m_supports;
    std::string m_path;
    std::vector<BYTE> m_header;
    std::vector<BYTE> m_file;
};

// Cancelled from the start, so no timing is involved.
class CSpiCancelled : public CTerminable
{
public:
    bool IsTerminated() const override { return true; }
};

TEST(ImageDecoderSpi, WithoutPlugInsEveryFileFails)
{
    EXPECT_TRUE(GetImagePlugIns().empty());
    CImageDecoderSpi decoder;
    // Starts as success, so the E_NOTIMPL checked below must come from the exception.
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"a.xyz", MemoryStream("anything"), nullptr); }, &hr),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
    EXPECT_EQ(hr, E_NOTIMPL);
}

TEST(ImageDecoderSpi, ThePlugInSeesTheHeaderBlockThenTheWholeFile)
{
    const std::string file(100, 'q');
    auto refusing = std::make_shared<CFakePlugIn>(false);
    auto accepting = std::make_shared<CFakePlugIn>(true);
    // The refusing plug-in comes first. Its recorded path shows that it was asked, and the frame
    // shows that the search then went on to the next one.
    const CSusiePlugIns plugIns = {refusing, accepting};
    CImageDecoderSpi decoder(plugIns);
    decoder.CreateFromStream(L"C:\\pics\\a.xyz", MemoryStream(file), nullptr);
    EXPECT_EQ(refusing->m_path, "C:\\pics\\a.xyz");
    // The file has only 100 bytes, so the rest of the header block must be zeros.
    std::vector<BYTE> expected(CImageDecoderSpi::kHeaderSize, 0);
    std::fill(expected.begin(), expected.begin() + 100, 'q');
    EXPECT_EQ(accepting->m_header, expected);

    ATL::CComPtr<IWICBitmapSource> frame;
    decoder.GetFrame(0, 0, &frame);
    // Unlike the header block, the file arrives at its true length, without padding.
    EXPECT_EQ(accepting->m_file, std::vector<BYTE>(100, 'q'));
    UINT width = 0, height = 0;
    ASSERT_HRESULT_SUCCEEDED(frame->GetSize(&width, &height));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(decoder.GetFrameCount(), 1u);
    ATL::CComPtr<IWICBitmapSource> second;
    EXPECT_EQ(ThrownId([&] { decoder.GetFrame(1, 0, &second); }), IDS_WIC_FAILED_GET_FRAME);
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    EXPECT_EQ(ThrownId([&] { decoder.GetMetadataReader(&reader); }), IDS_WIC_FAILED_GET_METADATA_QUERY_READER);
}

TEST(ImageDecoderSpi, CancellationStopsTheSearch)
{
    // This plug-in would accept the file, so only the cancellation can make opening fail.
    const CSusiePlugIns plugIns = {std::make_shared<CFakePlugIn>(true)};
    CImageDecoderSpi decoder(plugIns);
    CSpiCancelled cancelled;
    EXPECT_EQ(ThrownId([&] { decoder.CreateFromStream(L"a", MemoryStream("abc"), &cancelled); }),
              IDS_TERMINATED_BY_USER);
}

TEST(ImageDecoderSpi, AFileBeyondThe32BitLengthIsRefusedBeforeItIsRead)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir / L"huge.xyz";
    {
        // Sparse: the file costs no disk space.
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end{};
        // This is 4 GiB plus 16 bytes. Cut to 32 bits the length would be 16, and the file would
        // pass for a tiny one, so the conversion has to fail instead.
        end.QuadPart = 0x100000010LL;
        EXPECT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    ATL::CComPtr<IStream> stream;
    // The handle above was opened without sharing, so it has to be closed before this open can
    // succeed.
    ASSERT_HRESULT_SUCCEEDED(::SHCreateStreamOnFileW(path.c_str(), STGM_READ, &stream));
    auto plugIn = std::make_shared<CFakePlugIn>(true);
    const CSusiePlugIns plugIns = {plugIn};
    CImageDecoderSpi decoder(plugIns);
    // Opening succeeds, as it needs only the header block. The length matters first in GetFrame,
    // and the empty m_file shows that the plug-in was not handed any data.
    decoder.CreateFromStream(path, stream, nullptr);
    ATL::CComPtr<IWICBitmapSource> frame;
    EXPECT_EQ(ThrownId([&] { decoder.GetFrame(0, 0, &frame); }), IDS_CAST_ERROR);
    EXPECT_TRUE(plugIn->m_file.empty());
}

TEST(DecoderOrder, WhatNoDecoderReadsEndsWithThePlugInError)
{
    // No decoder recognises these bytes, so the plug-in decoder, which has no plug-ins, supplies
    // the final error.
    ATL::CComPtr<IStream> stream = MemoryStream(std::string(5000, 'z'));
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { OpenImageDecoder(L"z.bin", stream, nullptr); }, &hr),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
    EXPECT_EQ(hr, E_NOTIMPL);
    CSpiCancelled cancelled;
    // The same file with a cancelled operation must report the cancellation and not that no
    // decoder fits.
    EXPECT_EQ(ThrownId([&] { OpenImageDecoder(L"z.bin", stream, &cancelled); }), IDS_TERMINATED_BY_USER);
}

// A file a decoder claimed but could not read ends with that decoder's
// reason, not with the plug-ins' "Not implemented".
TEST(DecoderOrder, AClaimedFileNoDecoderReadsEndsWithTheClaimingDecodersError)
{
    // The first three bytes are those of a JPEG and the rest is filler, so a decoder claims the
    // file and then fails on it.
    ATL::CComPtr<IStream> stream = MemoryStream(std::string("\xFF\xD8\xFF", 3) + std::string(100, 'n'));
    HRESULT hr = S_OK;
    EXPECT_EQ(ThrownId([&] { OpenImageDecoder(L"broken.jpg", stream, nullptr); }, &hr),
              IDS_WIC_FAILED_CREATE_DECODER_STREAM);
    EXPECT_TRUE(FAILED(hr));
    // E_NOTIMPL would mean that the plug-in decoder's later failure had replaced the more useful
    // one.
    EXPECT_NE(hr, E_NOTIMPL);
}

}  // namespace
