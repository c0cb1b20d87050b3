#pragma once

#include "document/ImgTextureMaker.h"

#include <windows.h>

#include <memory>
#include <vector>

class CImg;
class CImgInfo;

namespace fvt {

// Marks a frame as the placeholder of a failed load. It holds the size the
// placeholder stands for, which the scheduler compares instead of the
// placeholder's own size when it looks for stale frames.
struct CLoadErr
{
    SIZE m_size = {};
};

// One frame slot. Slots are shared: copies of a frame vector share them.
struct CImgCache
{
    std::shared_ptr<CImg> m_img;  // empty while not decoded
    std::shared_ptr<CLoadErr> m_err;  // set on a placeholder
};

}  // namespace fvt

// The frames of one image kind, with the texture of the frame drawn last.
class CImgFrames
{
public:
    using Slot = std::shared_ptr<fvt::CImgCache>;

    CImgFrames() = default;
    // A copy shares the slots and the texture.
    CImgFrames(const CImgFrames& other);
    CImgFrames& operator=(const CImgFrames& other);
    CImgFrames(CImgFrames&&) noexcept = default;
    CImgFrames& operator=(CImgFrames&&) noexcept = default;
    ~CImgFrames();

    size_t GetSize() const { return Slots().size(); }
    // Shrinking releases the slots past n; growing appends new, empty slots.
    void Resize(size_t n);
    // Empty when i is out of range.
    Slot GetSlot(size_t i) const;
    std::shared_ptr<CImg> GetFrame(size_t i) const;
    bool HasFrame(size_t i) const;
    bool HasAnyFrame() const;
    // i must be in range.
    void SetFrame(size_t i, std::shared_ptr<CImg> image, std::shared_ptr<fvt::CLoadErr> error);
    void DropFrame(size_t i);
    // Empties every slot; the size stays.
    void Clear();

    // The texture of the whole frame i, or of a rectangle of it; made anew
    // only when the frame or the rectangle changed. Empty when frame i has no
    // image with pixels, and the cached texture is then released.
    std::shared_ptr<fvt::CImgTexture> GetTexture(fvt::CImgTextureMaker& maker, size_t i);
    std::shared_ptr<fvt::CImgTexture> GetTextureRect(fvt::CImgTextureMaker& maker, size_t i, const RECT& rect);
    bool HasTexture() const { return m_state && m_state->textured && m_state->textured->texture; }
    // The frames stay; the texture is made again on the next request.
    void ReleaseTexture()
    {
        if (HasTexture())
            m_state->textured->texture.reset();
    }

    // Takes every frame that differs from the source's (by identity); true
    // when anything changed.
    bool MergeFrom(const CImgFrames& source);
    // Copies the source's frames into this vector's own slots.
    void CopyFrom(const CImgFrames& source);

private:
    struct CTextured
    {
        std::shared_ptr<CImg> img;  // what the texture was made from
        RECT rect = {};
        std::shared_ptr<fvt::CImgTexture> texture;
    };

    struct CState
    {
        std::vector<Slot> slots;
        // Made with the first texture.
        std::unique_ptr<CTextured> textured;
    };

    // No slots when there is no state.
    const std::vector<Slot>& Slots() const;
    CState& State();
    void ForgetTexturedIf(const std::shared_ptr<CImg>& image);

    // Made with the first slot or texture: most targets of a long list are
    // never loaded, and each of them holds three frame vectors.
    std::unique_ptr<CState> m_state;
};

// Everything decoded so far for one file: its information, three frame
// vectors and the cursor of its animation. Copies share images; pixels are
// never copied.
class CImgCacheSet
{
public:
    // Merge levels: nothing changed, frames changed, information or folder
    // count changed (the layout must be made again).
    enum { MERGE_NONE = 0, MERGE_FRAMES = 1, MERGE_INFO = 2 };

    // Everything but the animation cursor, with slots of this set's own.
    void CopyFrom(const CImgCacheSet& other);
    // Takes a finished task's set; answers a merge level.
    int Merge(const CImgCacheSet& task);
    // Sizes the per-frame information and the three vectors together.
    void ResizeFrames(size_t n);
    void Clear();
    // Whether the view has all it needs: the information and every Resized
    // frame that is shown (the first alone of a held animation), or the
    // failure is known.
    bool IsComplete() const;
    bool HasThumbnail() const { return m_thumbnail.HasFrame(0); }
    // A frame of any kind, or the hold on an animation, that the load
    // manager's budget may have to take back.
    bool HoldsFrames() const;
    // Steps the animation at time now (milliseconds, wrapping); true when
    // another frame is to be shown. A held animation goes back to its first
    // frame and stays.
    bool AdvanceFrame(DWORD now);

    int m_loop = -1;  // completed passes; -1 before the animation starts
    int m_frameIndex = 0;
    DWORD m_lastSwitch = 0;
    // Set by the load manager for an animation too large for memory, which
    // keeps only its first frame: it shows that frame, never plays, and is
    // complete with it.
    bool m_held = false;
    int m_folderImageCount = -1;  // -1 unknown
    std::shared_ptr<CImgInfo> m_info;
    CImgFrames m_original;
    CImgFrames m_thumbnail;
    CImgFrames m_resized;

private:
    int GetNeededFrames() const;
    bool HasResizedFrames(int count) const;
    DWORD GetFrameDelay(int index) const;
};
