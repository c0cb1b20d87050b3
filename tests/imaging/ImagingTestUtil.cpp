/*
 * Makes picture and stream fixtures for the imaging tests and reads results back out of them. An
 * environment registered with gtest creates the imaging factory before the first test and releases
 * it after the last. EncodeImage and RawSource with a palette both need that factory, so they
 * belong inside running tests, not in static initialisers. Failures surface in two ways:
 * EncodeImage throws at the first step that fails, while RawSource, ReadBytes and CopyToMemory
 * record a gtest failure through EXPECT_EQ.
 */
#include "ImagingTestUtil.h"

#include "imaging/WicFactory.h"

#include <shlwapi.h>

#include <cstring>

namespace fvt_test {

namespace {

// The imaging factory lives for the whole test run, as it does from start-up
// to shut-down in the program.
class CWicEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { wic::CreateImagingFactory(); }
    void TearDown() override { wic::ReleaseImagingFactory(); }
};

// This runs during static initialisation, so the environment is registered before RUN_ALL_TESTS,
// as gtest requires. Gtest owns the object and deletes it, so nothing here may.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CWicEnvironment);

void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr))
        throw std::runtime_error(std::string(what) + " failed");
}

}  // namespace

std::string EncodeImage(const GUID& container, const CRawPixels& pixels)
{
    IWICImagingFactory* factory = wic::GetImagingFactory();
    ATL::CComPtr<IStream> stream;
    Check(::CreateStreamOnHGlobal(nullptr, TRUE, &stream), "CreateStreamOnHGlobal");
    ATL::CComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(container, nullptr, &encoder), "CreateEncoder");
    Check(encoder->Initialize(stream, WICBitmapEncoderNoCache), "encoder Initialize");
    ATL::CComPtr<IWICBitmapFrameEncode> frame;
    Check(encoder->CreateNewFrame(&frame, nullptr), "CreateNewFrame");
    Check(frame->Initialize(nullptr), "frame Initialize");
    Check(frame->SetSize(pixels.width, pixels.height), "SetSize");
    GUID format = pixels.format;
    Check(frame->SetPixelFormat(&format), "SetPixelFormat");
    // SetPixelFormat writes back the format the encoder will really use. If that is another one,
    // WritePixels would take the bytes for a layout they do not have, so a substitution ends the
    // call.
    if (!IsEqualGUID(format, pixels.format))
        throw std::runtime_error("the encoder does not take the pixel format");
    if (!pixels.palette.empty()) {
        ATL::CComPtr<IWICPalette> palette;
        Check(factory->CreatePalette(&palette), "CreatePalette");
        Check(palette->InitializeCustom(const_cast<WICColor*>(pixels.palette.data()),
                                        static_cast<UINT>(pixels.palette.size())),
              "InitializeCustom");
        Check(frame->SetPalette(palette), "SetPalette");
    }
    Check(frame->WritePixels(pixels.height, pixels.stride, static_cast<UINT>(pixels.bytes.size()),
                             const_cast<BYTE*>(pixels.bytes.data())),
          "WritePixels");
    // The frame has to be committed before the encoder, and the stream holds a finished file only
    // after both.
    Check(frame->Commit(), "frame Commit");
    Check(encoder->Commit(), "encoder Commit");
    STATSTG stat = {};
    Check(stream->Stat(&stat, STATFLAG_NONAME), "Stat");
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER zero = {};
    // Encoding has moved the stream's position, so reading starts by going back to the beginning.
    Check(stream->Seek(zero, STREAM_SEEK_SET, nullptr), "Seek");
    ULONG read = 0;
    Check(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), "Read");
    return bytes;
}

ATL::CComObject<wic::CRawSource>* RawSource(const CRawPixels& pixels, ATL::CComPtr<IWICBitmapSource>& owner)
{
    auto* raw = wic::CreateRawSource(owner);
    raw->m_width = static_cast<int>(pixels.width);
    raw->m_height = static_cast<int>(pixels.height);
    raw->m_stride = pixels.stride;
    raw->m_wicFormat = pixels.format;
    raw->m_bits = pixels.bytes;
    if (!pixels.palette.empty()) {
        EXPECT_EQ(wic::GetImagingFactory()->CreatePalette(&raw->m_palette), S_OK);
        raw->m_palette->InitializeCustom(const_cast<WICColor*>(pixels.palette.data()),
                                         static_cast<UINT>(pixels.palette.size()));
    }
    return raw;
}

ATL::CComPtr<IStream> MemoryStream(const std::string& bytes)
{
    ATL::CComPtr<IStream> stream;
    // Attach takes over the reference SHCreateMemStream returns; a plain assignment would add a
    // second one that is never released.
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    return stream;
}

std::string ReadBytes(IStream* stream, ULONG count)
{
    std::string bytes(count, '\0');
    ULONG read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), count, &read), S_OK);
    // A stream may hold fewer than count bytes from its position, so the string is cut to what
    // arrived.
    bytes.resize(read);
    return bytes;
}

CCopied CopyToMemory(IStream* stream)
{
    CCopied copied;
    ATL::CComPtr<IStream> target;
    EXPECT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
    if (!target)
        return copied;
    ULARGE_INTEGER count, read{}, written{};
    count.QuadPart = 100;
    EXPECT_EQ(stream->CopyTo(target, count, &read, &written), S_OK);
    copied.read = read.QuadPart;
    copied.written = written.QuadPart;
    LARGE_INTEGER start{};
    EXPECT_EQ(target->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    copied.bytes = ReadBytes(target, 100);
    return copied;
}

uint32_t PixelAt(const CImg& img, int x, int y)
{
    uint32_t value = 0;
    // Loaded little-endian, the bytes 00 00 FF FF become 0xFFFF0000: blue lies first in memory and
    // alpha last.
    std::memcpy(&value, &img.m_bits[static_cast<size_t>(img.GetStride()) * y + 4 * static_cast<size_t>(x)], 4);
    return value;
}

}  // namespace fvt_test
