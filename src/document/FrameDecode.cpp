/*
 * Turns one frame of an image into the full-size, resized and thumbnail pictures a load task was
 * asked for. ReadFrame settles the frame's orientation, placement and size, then calls MakeFrame
 * for each picture wanted; that decodes, turns and composes the frame, or reuses an earlier
 * decode, and scales the result. Decodes are shared between the kinds through FullFrame and
 * ScaledFrame until RecycleDecodes lets them go. Frames of a composed animation must be read in
 * ascending order, since ComposeFrame draws over the earlier pictures in m_images.m_original.
 */
#include "document/LoadTask.h"
#include "resources/strings/imaging.h"

#include "document/FrameOrientation.h"
#include "imaging/ColorProfile.h"
#include "imaging/DecodeArena.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImgCompose.h"
#include "imaging/ImgInfo.h"
#include "imaging/WicFrame.h"
#include "imaging/WicImgLoader.h"
#include "settings/SettingEnums.h"

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fvt {

namespace {

using ATL::CComPtr;

constexpr WICBitmapInterpolationMode kScaleMode = WICBitmapInterpolationModeFant;
// Palette entries a GIF background index can name.
constexpr int kPaletteSize = 256;

CImgInfoPerFrame& FrameInfoAt(CImgInfo& info, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= info.m_frameInfos.size() || !info.m_frameInfos[i])
        throw std::out_of_range("invalid vector subscript");
    return *info.m_frameInfos[i];
}

std::shared_ptr<CImg> Transformed(const CImg& image, int width, int height, WICBitmapTransformOptions options)
{
    auto result = image.CloneHeader();
    CImg::Transform(*result, image, width, height, kScaleMode, options);
    return result;
}

// The earlier composed picture a frame is drawn over; a placeholder or a
// picture of another size cannot be, and the canvas then starts empty.
const CImg* CanvasOf(const CImgFrames& original, int i, const CImg& canvas)
{
    if (i < 0)
        return nullptr;
    const CImgFrames::Slot slot = original.GetSlot(static_cast<size_t>(i));
    if (!slot || !slot->m_img || slot->m_err)
        return nullptr;
    // The pointer returned is owned by the slot in original, so it must not be used after that
    // slot gets another image.
    const CImg& image = *slot->m_img;
    return image.m_w == canvas.m_w && image.m_h == canvas.m_h && image.m_format == canvas.m_format ? &image : nullptr;
}

bool Covers(const std::shared_ptr<CImg>& image, SIZE size)
{
    return image && image->m_w >= size.cx && image->m_h >= size.cy;
}

// A frame the cache keeps holds no more than its pixels: one made in a kept
// frame buffer may hold four times as much, which the task's next decode
// would reuse.
std::shared_ptr<CImg> Fitted(std::shared_ptr<CImg> image)
{
    std::vector<BYTE>& bits = image->m_bits;
    // Slack of up to an eighth of the pixel bytes is left alone: with 8,000,000 bytes of pixels a
    // capacity of 9,000,000 stays, and a larger one is copied down.
    if (bits.capacity() - bits.size() <= bits.size() / 8)
        return image;
    try {
        std::vector<BYTE> exact(bits.begin(), bits.end());
        bits.swap(exact);
        if (CDecodeArenas* arenas = GetThreadArenas())
            arenas->KeepFrameBuffer(exact);
    } catch (const std::bad_alloc&) {
        // Kept as it is.
    }
    return image;
}

}  // namespace

std::shared_ptr<CImg>& CLoadTask::FullFrame(int i)
{
    // Slots count from the task's first frame: with m_firstFrame 10, frame 12 is slot 2. A frame
    // below the first wraps to a huge index, which at() refuses with an exception.
    return m_fullFrames.at(static_cast<size_t>(i - m_firstFrame));
}

std::shared_ptr<CImg>& CLoadTask::ScaledFrame(int i)
{
    return m_scaledFrames.at(static_cast<size_t>(i - m_firstFrame));
}

void CLoadTask::ReadFrame(CImageDecoder& decoder, int i)
{
    CheckTerminated();
    CImgInfo& info = *m_images.m_info;
    CImgInfoPerFrame& frame = FrameInfoAt(info, i);
    // Both are reset before the metadata is read, because the image's orientation is composed into
    // the frame's below; a second read of the same frame would otherwise turn it twice.
    frame.m_orientation = ORIENTATION_TOP_LEFT;
    frame.m_bounds = {};
    try {
        CComPtr<IWICMetadataQueryReader> reader;
        decoder.GetFrameMetadataReader(static_cast<UINT>(i), &reader);
        if (reader)
            CImgInfoPerFrame::ReadMetadata(reader, frame);
    } catch (...) {
        // The frame is read without its metadata.
    }
    ApplyFrameOrientation(frame, info.m_orientation, true, SIZE{info.m_width, info.m_height});

    CheckTerminated();
    CComPtr<IWICBitmapSource> source;
    decoder.GetFrame(static_cast<UINT>(i), 0, &source);
    CheckTerminated();
    int width = 0;
    int height = 0;
    wic::GetSourceSize(source, width, height);
    if (SwapsDimensions(frame.m_orientation))
        std::swap(width, height);
    // Nothing would ever be shown for it, not even the loading's end.
    if ((width < 1 || height < 1) && info.m_width == 0 && info.m_height == 0)
        throw my::CException(IDS_IMAGE_HAS_NO_PIXELS, std::to_wstring(width), std::to_wstring(height));
    // Only frame 0 may settle an unknown image size, as a later frame can be a mere part of the
    // picture. The sizes worked out below start from it.
    if (i == 0 && info.m_width == 0 && info.m_height == 0) {
        info.m_width = width;
        info.m_height = height;
    }
    frame.CoverWhenUnbounded(width, height);

    CheckTerminated();
    // The colour is stored with this frame but used by the next one, whose ComposeFrame takes it
    // from the previous frame's information. The range test keeps an index outside 0 to 255 away
    // from the palette.
    if (info.m_compose && frame.m_disposal == DISPOSAL_BACKGROUND && info.m_bk >= 0 && info.m_bk < kPaletteSize) {
        CComPtr<IWICPalette> palette;
        wic::CopySourcePalette(source, palette);
        WICColor color = 0;
        wic::GetPaletteColor(palette, info.m_bk, color);
        frame.m_bkColor = color;
    }

    CheckTerminated();
    const SIZE infoSize = {info.m_width, info.m_height};
    // A composed image gets its full-size frame even when only a thumbnail or resized picture is
    // asked for, since the next frames are drawn over it. Made first, it also leaves a full decode
    // that the steps below reuse.
    if (!m_images.m_original.HasFrame(i) && (m_flags & (NEED_ORIGINAL | NEED_THUMBNAIL | NEED_RESIZED)) &&
        ((m_flags & NEED_ORIGINAL) || info.m_compose)) {
        bool lowQuality = false;
        m_images.m_original.SetFrame(i, MakeFrame(decoder, source, i, infoSize, lowQuality), nullptr);
    }
    SIZE size = {};
    if (NeedResized(i, size, NEED_RESIZED)) {
        bool lowQuality = false;
        m_images.m_resized.SetFrame(i, MakeFrame(decoder, source, i, size, lowQuality), nullptr);
    }
    const SIZE thumbnail = FitWithinBox(0, m_sizeRule.m_thumbnailBox, infoSize);
    if (HasArea(thumbnail) && (m_flags & NEED_THUMBNAIL)) {
        // True on entry permits the embedded thumbnail; MakeFrame sets it to false when the
        // picture comes from a real decode, and m_lq records which it was.
        bool lowQuality = true;
        m_images.m_thumbnail.SetFrame(i, MakeFrame(decoder, source, i, thumbnail, lowQuality), nullptr);
        frame.m_lq = lowQuality;
    }
    // NEED_RESIZED_IF is met only from a decode already at hand, so it never costs another one.
    if (NeedResized(i, size, NEED_RESIZED_IF) && (FullFrame(i) || Covers(ScaledFrame(i), size))) {
        bool lowQuality = false;
        m_images.m_resized.SetFrame(i, MakeFrame(decoder, source, i, size, lowQuality), nullptr);
    }
}

void CLoadTask::RecycleDecodes()
{
    CDecodeArenas* arenas = GetThreadArenas();
    for (auto* decodes : {&m_fullFrames, &m_scaledFrames}) {
        for (std::shared_ptr<CImg>& decode : *decodes) {
            // A buffer is handed on only when the task is the decode's sole owner; a count above 1
            // means that a frame vector or another holder still uses those pixels.
            if (arenas && decode && decode.use_count() == 1)
                arenas->KeepFrameBuffer(decode->m_bits);
            decode.reset();
        }
    }
}

// Sets size even when the answer is false. An empty slot is filled only if the task carries flag,
// but a picture of the wrong size is made again whatever the flags say.
bool CLoadTask::NeedResized(int i, SIZE& size, INT32 flag) const
{
    const CImgInfo& info = *m_images.m_info;
    size = m_sizeRule.Apply(SIZE{info.m_width, info.m_height}, true);
    if (!HasArea(size))
        return false;
    const CImgFrames::Slot slot = m_images.m_resized.GetSlot(static_cast<size_t>(i));
    if (!slot || !slot->m_img)
        return (m_flags & flag) != 0;
    // A placeholder stands for the size it records, not its own.
    const SIZE current = slot->m_err ? slot->m_err->m_size : SIZE{slot->m_img->m_w, slot->m_img->m_h};
    return current.cx != size.cx || current.cy != size.cy;
}

std::shared_ptr<CImg> CLoadTask::MakeFrame(CImageDecoder& decoder, IWICBitmapSource* source, int i, SIZE wanted,
                                           bool& lowQuality)
{
    std::shared_ptr<CImg>& full = FullFrame(i);
    std::shared_ptr<CImg> image = full ? full : Covers(ScaledFrame(i), wanted) ? ScaledFrame(i) : nullptr;
    if (image) {
        lowQuality = false;
    } else {
        CheckTerminated();
        int level = 0;
        CComPtr<IWICBitmapSource> reduced;
        const bool isReduced = OpenReducedSource(decoder, i, wanted, level, lowQuality, reduced);
        image = LoadFrameImage(decoder, isReduced ? reduced.p : source, i, lowQuality);
        CheckTerminated();
        const int orientation = FrameInfoAt(*m_images.m_info, i).m_orientation;
        // The frame is turned before it is composed, because ReadFrame has already mapped its
        // bounds to the shown orientation.
        if (orientation > ORIENTATION_TOP_LEFT) {
            const bool swap = SwapsDimensions(orientation);
            image = Transformed(*image, swap ? image->m_h : image->m_w, swap ? image->m_w : image->m_h,
                                wic::OrientationToTransform(orientation));
        }
        image = ComposeFrame(image, i);
        // A reduced decode is too small to serve the other kinds, but a
        // scaled one serves every smaller size.
        if (!isReduced)
            full = image;
        else if (!lowQuality)
            ScaledFrame(i) = image;
    }
    CheckTerminated();
    if (image->m_w == wanted.cx && image->m_h == wanted.cy)
        return Fitted(std::move(image));
    return Fitted(Transformed(*image, wanted.cx, wanted.cy, WICBitmapTransformRotate0));
}

// Answers true only with a source other than the full frame: the embedded thumbnail, whatever its
// size, if both the caller and LOW_QUALITY allow it, else the smallest level still as wide as
// wanted. lowQuality comes back true only for the thumbnail. False tells MakeFrame to decode the
// full frame.
bool CLoadTask::OpenReducedSource(CImageDecoder& decoder, int i, SIZE wanted, int& level, bool& lowQuality,
                                  CComPtr<IWICBitmapSource>& source)
{
    level = 0;
    if (lowQuality && (m_flags & LOW_QUALITY)) {
        try {
            decoder.GetThumbnail(static_cast<UINT>(i), &source);
            if (source)
                return true;
        } catch (...) {
            // No embedded thumbnail: decode the frame itself.
        }
        // Emptied before its address is passed again: CComPtr's operator& expects a null pointer,
        // and a call that failed may have set it.
        source.Release();
    }
    lowQuality = false;
    const int width = m_images.m_info->m_width;
    if (wanted.cx < 1 || width < wanted.cx)
        return false;
    const int maxLevel = decoder.GetMaxScaleShift();
    // Each level halves the width, and the last one not narrower than wanted is chosen: from 4000
    // to 900 the widths are 2000, 1000 and 500, so level 2 is used if the decoder reaches it.
    while (level < maxLevel && (width >> (level + 1)) >= wanted.cx)
        ++level;
    if (level == 0)
        return false;
    try {
        decoder.GetFrame(static_cast<UINT>(i), static_cast<UINT>(level), &source);
        return source != nullptr;
    } catch (...) {
        source.Release();
        return false;
    }
}

std::shared_ptr<CImg> CLoadTask::LoadFrameImage(CImageDecoder& decoder, IWICBitmapSource* source, int i,
                                                bool lowQuality)
{
    CheckTerminated();
    wic::CImgLoader loader(wic::CImgLoader::NO_COLOR_CONTEXT);
    loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
    loader.m_rgbProfile = GetDisplayProfile();
    loader.m_cmykProfile = StandardCmykProfileSource().GetProfile(false);
    CComPtr<IWICColorContext> context;
    if (!lowQuality) {
        try {
            decoder.GetColorContext(static_cast<UINT>(i), &context);
        } catch (...) {
            // An unreadable context counts as none, which also rules out the second attempt below.
            context.Release();
        }
    }
    CheckTerminated();
    try {
        return loader.LoadFrame(source, context, this);
    } catch (const my::CException& e) {
        // The second attempt needs this very error, an embedded context to leave out and the
        // SkipInvalidColorProfile setting; any other failure goes on to the caller.
        const bool skip = (m_settings.m_loadFlags & LoadFlags::SkipInvalidColorProfile) != 0;
        if (e.m_id != IDS_WIC_FAILED_INITIALIZE_COLOR_TRANSFORM || !context || !skip)
            throw;
    }
    // A broken embedded profile: shown unmanaged rather than not at all.
    return loader.LoadFrame(source, nullptr, this);
}

std::shared_ptr<CImg> CLoadTask::ComposeFrame(const std::shared_ptr<CImg>& frame, int i)
{
    const CImgInfo& info = *m_images.m_info;
    if (!info.m_compose)
        return frame;
    // The canvas has the image's full size even if the frame came from a reduced decode, so the
    // result can be larger than the frame passed in.
    auto canvas = std::make_shared<CImg>(frame->m_format, std::abs(info.m_width), std::abs(info.m_height));
    canvas->m_dpiX = frame->m_dpiX;
    canvas->m_dpiY = frame->m_dpiY;
    const CImgInfoPerFrame& current = FrameInfoAt(*m_images.m_info, i);
    CComposeArgs args;
    args.frame = frame.get();
    args.frameRect = current.m_bounds;
    args.replace = current.m_replace;
    args.mode = kScaleMode;
    if (i > 0) {
        const CImgInfoPerFrame& previous = FrameInfoAt(*m_images.m_info, i - 1);
        args.previousDisposal = static_cast<ImgDisposal>(previous.m_disposal);
        args.previousRect = previous.m_bounds;
        args.background = previous.m_bkColor;
        args.previous = CanvasOf(m_images.m_original, i - 1, *canvas);
        // For frame 1 the index is -1, and CanvasOf answers null.
        args.beforePrevious = CanvasOf(m_images.m_original, i - 2, *canvas);
    }
    return canvas->ComposeFrame(args) ? canvas : frame;
}

}  // namespace fvt
