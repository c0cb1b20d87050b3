#pragma once

#include "imaging/ColorProfile.h"
#include "imaging/ImgLoader.h"
#include "imaging/WicPixelFormat.h"

#include <wincodec.h>

#include <memory>

class CTerminable;

namespace wic {

// Turns one frame WIC can read into a CImg of an accepted format, oriented
// and, with a target profile, converted into that profile. A plain value:
// build one for a load, set the mask and the profiles, load, drop it.
class CImgLoader : public ::CImgLoader
{
public:
    // Bit 0 of the flags: the image gets no colour context.
    static constexpr int NO_COLOR_CONTEXT = 1;

    explicit CImgLoader(int flags = 0) : m_flags(flags) {}

    // The first frame of the stream.
    std::shared_ptr<CImg> Load(IStream* stream) override;
    // sourceContext may be null; the canceller stops the copy between rows.
    std::shared_ptr<CImg> LoadFrame(IWICBitmapSource* source, IWICColorContext* sourceContext,
                                    CTerminable* canceller);
    // The image format LoadFrame produces for the source under the mask;
    // IDS_WIC_UNKNOWN_FORMAT when the mask accepts none.
    ImgFormat ChooseFormat(IWICBitmapSource* source, IWICColorContext* sourceContext);

    int m_flags;
    int m_formats = (1 << kImgFormatCount) - 1;  // bit i: ImgFormat i may be produced
    std::shared_ptr<CColorProfile> m_rgbProfile;
    std::shared_ptr<CColorProfile> m_cmykProfile;
    int m_orientation = 1;
    bool m_readOrientation = false;

private:
    ImgFormat ChooseFormat(const WicPixelFormatInfo& info, IWICBitmapSource* source, IWICColorContext* sourceContext);
    void Fill(CImg& img, const std::shared_ptr<CColorProfile>& profile, IWICBitmapSource* source,
              IWICColorContext* sourceContext, CTerminable* canceller) const;
    ImgFormat FirstAccepted(const ImgFormat* order, const bool* conditions, size_t count) const;
    ImgFormat ChooseColorFormat(bool alpha) const;
    ImgFormat ChooseGrayFormat(bool alpha, int bitsPerPixel) const;
    ImgFormat ChooseCmykFormat(bool alpha) const;
    void ReadOrientation(IWICBitmapFrameDecode* frame);
};

// The WIC transform that shows an EXIF orientation upright; 0 for 1 and for
// values outside 1 to 8.
WICBitmapTransformOptions OrientationToTransform(int orientation);

}  // namespace wic
