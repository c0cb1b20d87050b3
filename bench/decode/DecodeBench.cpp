// Decodes image files through the load tasks' decoder order, at full size
// and at 1/8 scale, and prints the time each takes; the JPEG files get
// totals of their own, to set beside libjpeg-turbo's djpeg.
// Usage: decode.exe FILE_OR_FOLDER...

#include "foundation/Exception.h"
#include "imaging/DecoderOrder.h"
#include "imaging/ImageDecoderWicIjg.h"
#include "imaging/ImageStream.h"
#include "imaging/WicFactory.h"
#include "resources/strings/imaging.h"
#include "support/Stopwatch.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the load tasks read into memory before they fall back to a file stream.
constexpr ULONGLONG kMemoryLimit = 104857600;
// Three halvings make 1/8: a width of 4000 becomes 4000 >> 3 = 500.
constexpr UINT kThumbnailShift = 3;

// Folders are searched for these; files named on the command line are
// always tried.
const wchar_t* const kImageExtensions[] = {L".png", L".apng", L".jpg", L".jpeg", L".jpe", L".jfif", L".gif",
                                           L".bmp", L".dib",  L".tif", L".tiff", L".ico", L".wdp", L".jxr"};

// An errorId of 0 means the decode succeeded. After a failure the other fields can be partly
// filled, since the size is set with the first frame and a later one may fail, so errorId has to
// be checked first.
struct CDecodeResult
{
    UINT errorId = 0;
    std::wstring errorText;
    UINT width = 0;
    UINT height = 0;
    UINT frames = 0;
    bool jpeg = false;
    double fullSeconds = 0;
    double thumbnailSeconds = 0;
};

// Sums over many files, kept once for all files and once for the JPEG ones. A failed file counts
// in files as well as in failures but adds no pixels and no time.
struct CTotals
{
    int files = 0;
    int failures = 0;
    double megapixelsFull = 0;
    double secondsFull = 0;
    double megapixelsThumbnail = 0;
    double secondsThumbnail = 0;
};

// The first call only asks for the size, the second fills the string. The length is passed
// explicitly, so no terminating zero is counted or written. For empty text both calls return 0 and
// the result is empty.
std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Turns a failed WIC call into the exception that Decode records for the file. Success codes other
// than S_OK pass.
void Check(HRESULT hr, UINT id)
{
    if (FAILED(hr))
        throw my::CException(id, hr);
}

// Copies every pixel of the source, so the decode really happens; returns
// the size.
SIZE CopyAllPixels(IWICBitmapSource* source, std::vector<BYTE>& buffer)
{
    UINT width = 0, height = 0;
    Check(source->GetSize(&width, &height), IDS_WIC_FAILED_DECODE_IMAGE);
    WICPixelFormatGUID format = {};
    Check(source->GetPixelFormat(&format), IDS_WIC_FAILED_DECODE_IMAGE);
    ATL::CComPtr<IWICComponentInfo> info;
    Check(wic::GetImagingFactory()->CreateComponentInfo(format, &info), IDS_WIC_FAILED_DECODE_IMAGE);
    ATL::CComQIPtr<IWICPixelFormatInfo> formatInfo(info);
    // Stays at 32 when the component does not offer the pixel format interface.
    UINT bits = 32;
    if (formatInfo)
        Check(formatInfo->GetBitsPerPixel(&bits), IDS_WIC_FAILED_DECODE_IMAGE);
    // Rounds a row up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes for 15 bytes of pixels.
    const UINT stride = (width * bits + 31) / 32 * 4;
    // Shrinking a vector keeps its storage, so new memory is taken only when a frame is larger
    // than those before it.
    buffer.resize(static_cast<size_t>(stride) * height);
    Check(source->CopyPixels(nullptr, stride, static_cast<UINT>(buffer.size()), buffer.data()),
          IDS_WIC_FAILED_DECODE_IMAGE);
    return {static_cast<LONG>(width), static_cast<LONG>(height)};
}

// Every frame is copied over the one before in the same buffer. Only the first frame's size is
// kept: the thumbnail decode and the pixel totals are based on it.
void DecodeFull(CImageDecoder& decoder, CDecodeResult& result, std::vector<BYTE>& buffer)
{
    result.frames = decoder.GetFrameCount();
    for (UINT i = 0; i < result.frames; ++i) {
        ATL::CComPtr<IWICBitmapSource> frame;
        decoder.GetFrame(i, 0, &frame);
        const SIZE size = CopyAllPixels(frame, buffer);
        if (i == 0) {
            result.width = static_cast<UINT>(size.cx);
            result.height = static_cast<UINT>(size.cy);
        }
    }
}

// As a thumbnail is made: the decoder's own reduction as far as it goes,
// a scaler for the rest.
void DecodeThumbnail(CImageDecoder& decoder, UINT width, UINT height, std::vector<BYTE>& buffer)
{
    // The shift is the smaller of 3 and what the decoder offers, with a negative offer raised to 0
    // before the cast to unsigned. A decoder that stops at 2 gives a quarter of the size and
    // leaves the last halving to the scaler; one that offers 0 leaves all of it.
    const UINT shift = std::min<UINT>(kThumbnailShift, static_cast<UINT>(std::max(decoder.GetMaxScaleShift(), 0)));
    ATL::CComPtr<IWICBitmapSource> frame;
    decoder.GetFrame(0, shift, &frame);
    UINT frameWidth = 0, frameHeight = 0;
    Check(frame->GetSize(&frameWidth, &frameHeight), IDS_WIC_FAILED_DECODE_IMAGE);
    // At least one pixel is kept each way: a width of 5 shifts to 0 and becomes 1.
    const UINT targetWidth = std::max(1u, width >> kThumbnailShift);
    const UINT targetHeight = std::max(1u, height >> kThumbnailShift);
    ATL::CComPtr<IWICBitmapSource> scaler;
    // A plain pointer that holds no reference of its own, so frame and scaler are declared out
    // here to stay alive until the copy is done.
    IWICBitmapSource* source = frame;
    // Even after the full shift the sizes can differ by rounding: 1001 >> 3 is 125, while a
    // decoder that rounds up gives 126.
    if (frameWidth != targetWidth || frameHeight != targetHeight)
        source = wic::Scale(frame, targetWidth, targetHeight, WICBitmapInterpolationModeFant, scaler);
    CopyAllPixels(source, buffer);
}

// Makes a new stream and a new decoder on each call. Decode calls it once for each timing, so the
// thumbnail cannot reuse what the full decode's decoder has already done.
std::shared_ptr<CImageDecoder> Open(const std::wstring& path)
{
    ATL::CComPtr<IStream> stream;
    OpenFileStream(stream, path, kMemoryLimit);
    return OpenImageDecoder(path, stream, nullptr);
}

// False for a decoder of another class, and for a null pointer too, since the cast of null gives
// null.
bool IsJpeg(const std::shared_ptr<CImageDecoder>& decoder)
{
    const auto* wic = dynamic_cast<const CImageDecoderWicIjg*>(decoder.get());
    return wic && wic->IsJpeg();
}

// Both timings include opening the file and choosing its decoder. The full decode has to run first
// because it supplies the size the thumbnail is made from. Exceptions caught here become an error
// in the result, so one bad file does not end the run.
CDecodeResult Decode(const std::wstring& path, std::vector<BYTE>& buffer)
{
    CDecodeResult result;
    try {
        const CStopwatch full;
        const std::shared_ptr<CImageDecoder> decoder = Open(path);
        // Set before any pixels are decoded, so a JPEG that opens but then fails still counts
        // among the JPEG failures.
        result.jpeg = IsJpeg(decoder);
        DecodeFull(*decoder, result, buffer);
        result.fullSeconds = full.Seconds();
        const CStopwatch thumbnail;
        // The decoder returned by Open is a temporary that lives until the end of this statement,
        // long enough for the whole call.
        DecodeThumbnail(*Open(path), result.width, result.height, buffer);
        result.thumbnailSeconds = thumbnail.Seconds();
    } catch (const my::CException& e) {
        result.errorId = e.m_id;
        result.errorText = e.m_text;
    } catch (const std::exception&) {
        // A standard exception carries no message id, and any value but 0 marks the result as
        // failed.
        result.errorId = 0xFFFFFFFF;
        result.errorText = L"out of memory";
    }
    return result;
}

// The extension is lowered before the comparison, so "A.JPG" matches. Entries in the list
// therefore have to be in lower case and start with the dot. A name without an extension matches
// none.
bool IsImageName(const std::filesystem::path& path)
{
    std::wstring extension = path.extension().wstring();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::towlower);
    return std::any_of(std::begin(kImageExtensions), std::end(kImageExtensions),
                       [&](const wchar_t* known) { return extension == known; });
}

// Keeps the order of the command line and sorts only within each folder, because the order in
// which a folder is walked is not specified. A path given twice is listed twice.
std::vector<std::wstring> CollectFiles(int argc, wchar_t** argv)
{
    std::vector<std::wstring> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        std::error_code error;
        // With the error argument a path that does not exist gives false instead of throwing. It
        // is then kept as a file, so its failure shows in the table.
        if (!std::filesystem::is_directory(given, error)) {
            files.push_back(given.wstring());
            continue;
        }
        std::vector<std::wstring> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(given, error)) {
            if (entry.is_regular_file(error) && IsImageName(entry.path()))
                found.push_back(entry.path().wstring());
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

void PrintLine(const std::wstring& path, const CDecodeResult& result)
{
    if (result.errorId != 0) {
        std::wstring text = result.errorText;
        // Messages can span several lines; joined with spaces, each file stays on one row.
        std::replace(text.begin(), text.end(), L'\n', L' ');
        std::printf("%s\terror %u\t%s\n", Utf8(path).c_str(), result.errorId, Utf8(text).c_str());
        return;
    }
    std::printf("%s\tok\t%u\t%u\t%u\t%.2f ms\t%.2f ms (1/8)\n", Utf8(path).c_str(), result.width, result.height,
                result.frames, result.fullSeconds * 1000, result.thumbnailSeconds * 1000);
}

void Add(CTotals& totals, const CDecodeResult& result)
{
    ++totals.files;
    if (result.errorId != 0) {
        ++totals.failures;
        return;
    }
    // An image of 4000 by 3000 is 12 megapixels. With 3 frames the full total grows by 36 but the
    // thumbnail total by 12, as only the first frame is reduced.
    const double megapixels = static_cast<double>(result.width) * result.height / 1e6;
    totals.megapixelsFull += megapixels * result.frames;
    totals.secondsFull += result.fullSeconds;
    totals.megapixelsThumbnail += megapixels;
    totals.secondsThumbnail += result.thumbnailSeconds;
}

// Gives 0 when no time was added up, as when no JPEG file was decoded.
double Rate(double megapixels, double seconds)
{
    return seconds > 0 ? megapixels / seconds : 0;
}

}  // namespace

// Returns 2 without arguments and 1 when COM cannot start or an exception reaches this function.
// Files that Decode records as failed leave the code at 0.
int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::printf("usage: decode FILE_OR_FOLDER...\n");
        return 2;
    }
    if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    int exitCode = 0;
    try {
        // Has to come before the first Decode, since CopyAllPixels asks this factory about pixel
        // formats.
        wic::CreateImagingFactory();
        CTotals totals;
        CTotals jpegTotals;
        // One pixel buffer for the whole run: under Wine the first touch of
        // fresh memory can cost more than the decode itself, and djpeg, the
        // reference, keeps no image at all.
        std::vector<BYTE> buffer;
        const std::vector<std::wstring> files = CollectFiles(argc, argv);
        // An untimed first decode touches the buffer and the code.
        if (!files.empty())
            Decode(files.front(), buffer);
        std::printf("file\tresult\twidth\theight\tframes\tfull size\t1/8 scale\n");
        for (const std::wstring& path : files) {
            const CDecodeResult result = Decode(path, buffer);
            PrintLine(path, result);
            Add(totals, result);
            // A JPEG file is counted in both totals.
            if (result.jpeg)
                Add(jpegTotals, result);
        }
        // The 1/8 rate counts the full-size pixels of the first frame that
        // the reduced decode stands for.
        std::printf("files %d, failures %d, full size %.2f megapixels/s, 1/8 scale %.2f megapixels/s\n",
                    totals.files, totals.failures, Rate(totals.megapixelsFull, totals.secondsFull),
                    Rate(totals.megapixelsThumbnail, totals.secondsThumbnail));
        std::printf("JPEG files %d, full size %.2f megapixels/s, 1/8 scale %.2f megapixels/s\n", jpegTotals.files,
                    Rate(jpegTotals.megapixelsFull, jpegTotals.secondsFull),
                    Rate(jpegTotals.megapixelsThumbnail, jpegTotals.secondsThumbnail));
        // The factory is a COM object, so it is let go while COM is still running on this thread.
        wic::ReleaseImagingFactory();
    } catch (const my::CException& e) {
        std::printf("error %u: %s\n", e.m_id, Utf8(e.m_text).c_str());
        exitCode = 1;
    }
    ::CoUninitialize();
    return exitCode;
}
