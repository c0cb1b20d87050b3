#include "document/ErrorImage.h"

#include "document/LoadTask.h"
#include "imaging/Img.h"
#include "imaging/ImgGdiplus.h"
#include "imaging/ImgInfo.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace fvt {

namespace {

constexpr Gdiplus::ARGB kErrBackground = 0xFF646464;
constexpr Gdiplus::ARGB kErrText = 0xFFFFFFFF;
// The text is a twelfth of the picture's height.
constexpr int kTextLines = 12;

// Placeholders drawn so far, by text, font, drawn size and final size. An
// entry lives as long as some target holds its picture; entries whose
// picture went are swept as the map grows.
class CErrorImageCache
{
public:
    using Key = std::tuple<std::wstring, std::wstring, DWORD, int, LONG, LONG, LONG, LONG>;

    std::shared_ptr<CImg> Find(const Key& key)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_images.find(key);
        return found == m_images.end() ? nullptr : found->second.lock();
    }

    // The picture another thread stored meanwhile wins, so that there is one.
    std::shared_ptr<CImg> Add(const Key& key, const std::shared_ptr<CImg>& image)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        std::weak_ptr<CImg>& entry = m_images[key];
        if (std::shared_ptr<CImg> stored = entry.lock())
            return stored;
        entry = image;
        if (m_images.size() >= m_sweepAt)
            Sweep();
        return image;
    }

private:
    void Sweep()
    {
        for (auto i = m_images.begin(); i != m_images.end();)
            i = i->second.expired() ? m_images.erase(i) : std::next(i);
        m_sweepAt = std::max<size_t>(kFirstSweep, 2 * m_images.size());
    }

    static constexpr size_t kFirstSweep = 64;
    std::mutex m_lock;
    std::map<Key, std::weak_ptr<CImg>> m_images;  // guarded by m_lock
    size_t m_sweepAt = kFirstSweep;  // guarded by m_lock
};

CErrorImageCache& GetErrorImageCache()
{
    static CErrorImageCache cache;
    return cache;
}

}  // namespace

CSetErrImgTask::CSetErrImgTask(CLoadTask& owner, const CSimpleErr& error, int index)
    : m_owner(owner), m_error(error), m_frameIndex(index)
{
}

void CSetErrImgTask::Body()
{
    CImgCacheSet& images = m_owner.m_images;
    if (!images.m_info)
        images.m_info = std::make_shared<CImgInfo>();
    CImgInfo& info = *images.m_info;
    const SIZE known = {info.m_width, info.m_height};
    const SIZE pixels = FitWithinBox(0, m_owner.m_settings.m_errImgSize, known);
    // The size the placeholder stands for; an unknown one becomes its own.
    SIZE shown = known;
    if (known.cx < 1 || known.cy < 1) {
        info.m_width = pixels.cx;
        info.m_height = pixels.cy;
        shown = pixels;
    }
    const CSimpleFontSetting& font = m_owner.m_settings.m_errFont;
    // Fetched only for the kinds that are asked: a picture no target holds
    // is not kept, and would be drawn again for every failed file.
    const auto placeholder = [&](SIZE size) { return GetSharedErrorImage(m_error.m_text, font, pixels, size); };

    const size_t index = m_frameIndex < 0 ? 0 : static_cast<size_t>(m_frameIndex);
    if (info.m_frames == 0)
        images.ResizeFrames(1);
    else if (index >= info.m_frameInfos.size() && index < static_cast<size_t>(info.m_frames))
        images.ResizeFrames(index + 1);
    if (index >= info.m_frameInfos.size() || !info.m_frameInfos[index])
        throw std::out_of_range("invalid vector subscript");
    CImgInfoPerFrame& frame = *info.m_frameInfos[index];
    frame.CoverWhenUnbounded(pixels.cx, pixels.cy);
    // A whole-image failure is kept in the information itself.
    if (m_frameIndex >= 0)
        frame.m_err = m_error;

    // One mark per kind: each records the size its own kind stands for, so
    // the scheduler never takes a placeholder for stale and loads it again.
    const INT32 flags = m_owner.m_flags;
    if (flags & NEED_ORIGINAL)
        images.m_original.SetFrame(index, placeholder(pixels), std::make_shared<CLoadErr>(CLoadErr{shown}));
    if (flags & NEED_THUMBNAIL) {
        const SIZE thumbnail = FitWithinBox(0, m_owner.m_sizeRule.m_thumbnailBox, shown);
        if (HasArea(thumbnail)) {
            images.m_thumbnail.SetFrame(index, placeholder(thumbnail),
                                        std::make_shared<CLoadErr>(CLoadErr{thumbnail}));
            // The placeholder is final: a quick thumbnail's low-quality mark
            // would have it asked for again on every pass.
            frame.m_lq = false;
        }
    }
    if (flags & NEED_RESIZED) {
        const SIZE resized = m_owner.m_sizeRule.Apply(shown, true);
        const bool scale = HasArea(resized) && resized.cx < pixels.cx;
        images.m_resized.SetFrame(index, placeholder(scale ? resized : pixels),
                                  std::make_shared<CLoadErr>(CLoadErr{resized}));
    }
}

void CLoadTask::SetErrorImage(const CSimpleErr& error, int index)
{
    CSetErrImgTask task(*this, error, index);
    task.ExecTask();
    if (task.HasErr())
        m_err = task.GetErr();
}

std::shared_ptr<CImg> DrawErrorImage(const std::wstring& text, const CSimpleFontSetting& font, SIZE size)
{
    auto image = std::make_shared<CImg>(ImgFormat::RGBA32, size);
    image->AllocBits();
    const std::shared_ptr<Gdiplus::Bitmap> bitmap = CreateGdiplusBitmap(*image);
    if (!bitmap)
        return image;
    // GDI+ failures leave the picture as far as it got: a placeholder
    // without its text still marks the failure.
    Gdiplus::Graphics graphics(bitmap.get());
    const Gdiplus::SolidBrush background{Gdiplus::Color(kErrBackground)};
    graphics.FillRectangle(&background, 0, 0, size.cx, size.cy);
    if (text.empty())
        return image;
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    CGdiplusFontPtr gdiplusFont;
    font.CreateGdiplusFont(gdiplusFont, size.cy / kTextLines);
    if (!gdiplusFont)
        return image;
    const Gdiplus::SolidBrush brush{Gdiplus::Color(kErrText)};
    const Gdiplus::RectF rect(0, 0, static_cast<Gdiplus::REAL>(size.cx), static_cast<Gdiplus::REAL>(size.cy));
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), gdiplusFont.get(), rect, &format, &brush);
    return image;
}

std::shared_ptr<CImg> GetSharedErrorImage(const std::wstring& text, const CSimpleFontSetting& font, SIZE drawn,
                                          SIZE size)
{
    const CErrorImageCache::Key key{text, font.GetFace(), font.GetStyle(), font.GetSize(),
                                    drawn.cx,  drawn.cy,       size.cx,         size.cy};
    CErrorImageCache& cache = GetErrorImageCache();
    if (std::shared_ptr<CImg> found = cache.Find(key))
        return found;
    // Drawn outside the lock: other workers go on meanwhile.
    const bool isDrawn = size.cx == drawn.cx && size.cy == drawn.cy;
    const std::shared_ptr<CImg> image = isDrawn ? DrawErrorImage(text, font, drawn)
                                                : ScaleImage(GetSharedErrorImage(text, font, drawn, drawn), size);
    return cache.Add(key, image);
}

std::shared_ptr<CImg> ScaleImage(const std::shared_ptr<CImg>& image, SIZE size)
{
    if (image->m_w == size.cx && image->m_h == size.cy)
        return image;
    auto scaled = image->CloneHeader();
    CImg::Transform(*scaled, *image, size.cx, size.cy, WICBitmapInterpolationModeFant, WICBitmapTransformRotate0);
    return scaled;
}

}  // namespace fvt
