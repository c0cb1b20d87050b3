#pragma once

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTerminable;
struct CComposeArgs;

// The six pixel layouts of an image buffer. Bytes within a pixel are in the
// order of the names' comments, byte 0 first in memory.
enum class ImgFormat : int {
    RGBA32 = 0,      // B, G, R, A
    RGB24 = 1,       // B, G, R
    CMYKA40 = 2,     // C, M, Y, K, A
    CMYK32 = 3,      // C, M, Y, K
    MONOCHROME = 4,  // 8-bit grey
    BINARY = 5,      // 1 bit per pixel, first pixel in the highest bit; 0 black
};

constexpr int kImgFormatCount = 6;

// Bit of a format in an accepted-format mask.
constexpr int ImgFormatBit(ImgFormat format) { return 1 << static_cast<int>(format); }

// ICC colour-space signatures.
constexpr uint32_t kColorSpaceRgb = 0x52474220;   // 'RGB '
constexpr uint32_t kColorSpaceCmyk = 0x434D594B;  // 'CMYK'
constexpr uint32_t kColorSpaceGray = 0x47524159;  // 'GRAY'

// "BGRA32", "BGR24", ... as error messages name the formats; any other code
// gives "ImgFormat::(" code ")".
std::wstring ImgFormatToString(ImgFormat format);

// The ICC colour space of a format; 0 for a code outside the six.
uint32_t GetImgFormatColorSpace(ImgFormat format);

enum class ColorContextType : int { NONE = 0, PROFILE = 1, EXIF = 2 };

// The colour information an image carries: an ICC profile or an EXIF
// colour-space number (1 sRGB, 2 Adobe RGB).
class CColorContext
{
public:
    std::shared_ptr<CColorContext> Clone() const;
    void SetProfileBytes(const BYTE* bytes, size_t count);
    void SetExifColorSpace(UINT32 value);

    ColorContextType m_type = ColorContextType::NONE;
    UINT32 m_exifColorSpace = 0;
    std::vector<BYTE> m_profile;
};

// The one in-memory image: rows top first, each GetStride() bytes (padded to
// 4 bytes so GDI, GDI+ and WIC address the same memory).
class CImg
{
public:
    CImg(ImgFormat format, int width, int height);
    CImg(ImgFormat format, SIZE size);

    // Resizes m_bits to stride x height; added bytes are zero, old ones stay.
    void AllocBits();

    int GetBitsPerPixel() const;
    UINT32 GetStride() const;
    bool IsEmpty() const { return m_w == 0 || m_h == 0; }

    // Format, size, resolution and a deep copy of the colour context; the
    // pixels are left alone.
    void CopyHeader(const CImg& source);
    std::shared_ptr<CImg> CloneHeader() const;
    std::shared_ptr<CImg> Clone() const;

    // Copies a source whose pixel format is exactly this image's, flipped
    // and turned by the options, taking the source's size (turned), a band
    // of rows at a time from the top; a canceller is asked before each band.
    void CopyFromSource(IWICBitmapSource* source, WICBitmapTransformOptions options, CTerminable* canceller);
    // Converts the source into this image's format and copies it flipped and
    // turned by the options.
    void ReadSource(IWICBitmapSource* source, WICBitmapTransformOptions options,
                    CTerminable* canceller);
    // As ReadSource, through a colour transform from the source's context
    // (or the standard profile of the format) into the target context.
    void ReadSourceManaged(IWICColorContext* target, IWICBitmapSource* source,
                           IWICColorContext* sourceContext, WICBitmapTransformOptions options,
                           CTerminable* canceller);

    // Fills and channel filters (ImgPixelOps.cpp). FillPixel and FillColor
    // allocate the pixels; the others write into allocated ones.
    void FillPixel(const BYTE* pixel, int channels);
    void FillColor(UINT32 color, BYTE alpha);
    void FillChannel(int channel, BYTE value);
    void DilateChannel(const CImg& source, int destChannel, int sourceChannel, int size);
    // The smallest rectangle holding every pixel whose alpha is not 0.
    WICRect GetOpaqueBounds() const;

    // Transform and composition (ImgCompose.cpp). width x height is the size
    // after the rotation of the options.
    static void Transform(CImg& dest, const CImg& source, int width, int height,
                          WICBitmapInterpolationMode mode, WICBitmapTransformOptions options);
    // False when the frame itself is the picture; see CComposeArgs.
    bool ComposeFrame(const CComposeArgs& args);
    void Overlay(const CImg& image, int x, int y);
    void CopyPixelsFrom(const CImg& other);
    void FillRect(const RECT& rect, UINT32 color);
    bool HasTransparency() const;
    void SetColorContext(std::shared_ptr<CColorContext> cc) { m_cc = std::move(cc); }

    // Soft-edged shapes written into the alpha of an RGBA32 buffer
    // (SoftMask.cpp); k is the steepness of the edge in 1/pixel.
    void DrawSoftRectMask(float a, float b, float k);
    void DrawSoftEllipseMask(float a, float b, float k);
    void DrawSoftCircleMask(float a, float k);

    ImgFormat m_format;
    int m_w;
    int m_h;
    std::vector<BYTE> m_bits;
    double m_dpiX = 0;
    double m_dpiY = 0;
    std::shared_ptr<CColorContext> m_cc;
};

// Bytes per pixel as the pixel operations use them; throws
// IDS_UNSUPPORTED_IMAGE_FORMAT "Unsupported image format" for BINARY and
// unknown codes.
int GetImgChannelCount(ImgFormat format);
