/*
 * Keeps the decoded frames of an image in slots, the texture of the frame drawn last, and the
 * state of its animation. CImgFrames holds one vector of slots and makes its state on first need;
 * SetFrame writes into a slot, and GetTextureRect notices the new image and makes the texture
 * again. CImgCacheSet joins three such vectors with the image information: Merge takes over a
 * finished task's results by pointer, and AdvanceFrame steps the animation once its frames are
 * ready.
 */
#include "document/ImgCache.h"

#include "imaging/Img.h"
#include "imaging/ImgInfo.h"

#include <algorithm>
#include <utility>

CImgFrames::CImgFrames(const CImgFrames& other)
{
    if (!other.m_state)
        return;
    CState& state = State();
    // The slots are shared but CTextured is duplicated, so SetFrame on either vector shows in
    // both, while each can change its texture alone.
    state.slots = other.m_state->slots;
    if (other.m_state->textured)
        state.textured = std::make_unique<CTextured>(*other.m_state->textured);
}

CImgFrames& CImgFrames::operator=(const CImgFrames& other)
{
    if (this != &other)
        *this = CImgFrames(other);
    return *this;
}

CImgFrames::~CImgFrames() = default;

const std::vector<CImgFrames::Slot>& CImgFrames::Slots() const
{
    static const std::vector<Slot> kNone;
    return m_state ? m_state->slots : kNone;
}

CImgFrames::CState& CImgFrames::State()
{
    if (!m_state)
        m_state = std::make_unique<CState>();
    return *m_state;
}

void CImgFrames::Resize(size_t n)
{
    if (n == 0 && !m_state)
        return;
    std::vector<Slot>& slots = State().slots;
    const size_t old = slots.size();
    // New entries start as null pointers and are filled at once, since GetFrame and HasAnyFrame
    // read through a slot without testing it. The loop has nothing to do when shrinking.
    slots.resize(n);
    for (size_t i = old; i < n; ++i)
        slots[i] = std::make_shared<fvt::CImgCache>();
}

CImgFrames::Slot CImgFrames::GetSlot(size_t i) const
{
    const std::vector<Slot>& slots = Slots();
    return i < slots.size() ? slots[i] : nullptr;
}

std::shared_ptr<CImg> CImgFrames::GetFrame(size_t i) const
{
    const std::vector<Slot>& slots = Slots();
    return i < slots.size() ? slots[i]->m_img : nullptr;
}

bool CImgFrames::HasFrame(size_t i) const
{
    return GetFrame(i) != nullptr;
}

bool CImgFrames::HasAnyFrame() const
{
    const std::vector<Slot>& slots = Slots();
    return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return slot->m_img != nullptr; });
}

void CImgFrames::ForgetTexturedIf(const std::shared_ptr<CImg>& image)
{
    // The texture is then made again on the next request, from the new image.
    if (image && m_state && m_state->textured && image == m_state->textured->img)
        m_state->textured->img.reset();
}

void CImgFrames::SetFrame(size_t i, std::shared_ptr<CImg> image, std::shared_ptr<fvt::CLoadErr> error)
{
    fvt::CImgCache& slot = *Slots().at(i);
    // CTextured holds a reference to the image too; with that dropped here, the old pixels need
    // not wait for the next texture request to be freed.
    ForgetTexturedIf(slot.m_img);
    slot.m_img = std::move(image);
    slot.m_err = std::move(error);
}

void CImgFrames::DropFrame(size_t i)
{
    if (i < GetSize())
        SetFrame(i, nullptr, nullptr);
}

void CImgFrames::Clear()
{
    for (size_t i = 0; i < GetSize(); ++i)
        SetFrame(i, nullptr, nullptr);
}

std::shared_ptr<fvt::CImgTexture> CImgFrames::GetTexture(fvt::CImgTextureMaker& maker, size_t i)
{
    const std::shared_ptr<CImg> image = GetFrame(i);
    const RECT rect = image ? RECT{0, 0, image->m_w, image->m_h} : RECT{};
    return GetTextureRect(maker, i, rect);
}

std::shared_ptr<fvt::CImgTexture> CImgFrames::GetTextureRect(fvt::CImgTextureMaker& maker, size_t i,
                                                             const RECT& rect)
{
    std::shared_ptr<CImg> image = GetFrame(i);
    if (!image || image->m_w <= 0 || image->m_h <= 0) {
        if (m_state)
            m_state->textured.reset();
        return nullptr;
    }
    std::unique_ptr<CTextured>& made = State().textured;
    if (!made)
        made = std::make_unique<CTextured>();
    CTextured& textured = *made;
    if (!textured.texture || image != textured.img || !::EqualRect(&rect, &textured.rect)) {
        // Made before img and rect change, so an exception from the maker leaves the old record
        // whole. A null texture is tried again on the next call.
        textured.texture = maker.CreateFromImgRect(image, rect);
        textured.img = std::move(image);
        textured.rect = rect;
    }
    return textured.texture;
}

bool CImgFrames::MergeFrom(const CImgFrames& source)
{
    bool changed = false;
    if (GetSize() != source.GetSize()) {
        Resize(source.GetSize());
        changed = true;
    }
    // Fetched after Resize, as Slots answers the shared empty vector until there is state.
    const std::vector<Slot>& slots = Slots();
    const std::vector<Slot>& sources = source.Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const fvt::CImgCache& from = *sources[i];
        if (slots[i]->m_img == from.m_img)
            continue;
        SetFrame(i, from.m_img, from.m_err);
        changed = true;
    }
    return changed;
}

void CImgFrames::CopyFrom(const CImgFrames& source)
{
    Resize(source.GetSize());
    const std::vector<Slot>& slots = Slots();
    const std::vector<Slot>& sources = source.Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i]->m_img = sources[i]->m_img;
        slots[i]->m_err = sources[i]->m_err;
    }
}

void CImgCacheSet::CopyFrom(const CImgCacheSet& other)
{
    m_folderImageCount = other.m_folderImageCount;
    // The information object itself is shared, so ResizeFrames on either set changes the frame
    // information both read.
    m_info = other.m_info;
    m_original.CopyFrom(other.m_original);
    m_thumbnail.CopyFrom(other.m_thumbnail);
    m_resized.CopyFrom(other.m_resized);
}

int CImgCacheSet::Merge(const CImgCacheSet& task)
{
    // Every vector is merged: no short-circuit.
    const bool original = m_original.MergeFrom(task.m_original);
    const bool thumbnail = m_thumbnail.MergeFrom(task.m_thumbnail);
    const bool resized = m_resized.MergeFrom(task.m_resized);
    int level = original || thumbnail || resized ? MERGE_FRAMES : MERGE_NONE;
    if (m_folderImageCount != task.m_folderImageCount) {
        m_folderImageCount = task.m_folderImageCount;
        level = MERGE_INFO;
    }
    // Information that is equal in content keeps the present object and does not raise the level.
    if (m_info == task.m_info || (m_info && task.m_info && m_info->Equals(*task.m_info)))
        return level;
    m_info = task.m_info;
    return MERGE_INFO;
}

void CImgCacheSet::ResizeFrames(size_t n)
{
    if (m_info) {
        auto& frames = m_info->m_frameInfos;
        const size_t old = frames.size();
        frames.resize(n);
        for (size_t i = old; i < n; ++i)
            frames[i] = std::make_shared<CImgInfoPerFrame>();
    }
    m_original.Resize(n);
    m_thumbnail.Resize(n);
    m_resized.Resize(n);
}

void CImgCacheSet::Clear()
{
    m_original.Clear();
    m_thumbnail.Clear();
    m_resized.Clear();
}

int CImgCacheSet::GetNeededFrames() const
{
    // Needs m_info, which IsComplete tests first.
    return m_info->m_loop < 0 || m_held ? 1 : m_info->m_frames;
}

bool CImgCacheSet::HasResizedFrames(int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!m_resized.HasFrame(static_cast<size_t>(i)))
            return false;
    }
    return true;
}

bool CImgCacheSet::HoldsFrames() const
{
    return m_held || m_original.HasAnyFrame() || m_thumbnail.HasAnyFrame() || m_resized.HasAnyFrame();
}

bool CImgCacheSet::IsComplete() const
{
    if (!m_info)
        return false;
    if (m_info->m_err.m_id != 0)
        return true;
    return HasResizedFrames(GetNeededFrames());
}

DWORD CImgCacheSet::GetFrameDelay(int index) const
{
    const auto& frames = m_info->m_frameInfos;
    if (index < 0 || static_cast<size_t>(index) >= frames.size() || !frames[index])
        return 0;
    // A negative delay would turn into a huge DWORD: -1 gives 4294967295 ms, about 49 days on one
    // frame.
    return static_cast<DWORD>(std::max(frames[index]->m_delay, 0));
}

bool CImgCacheSet::AdvanceFrame(DWORD now)
{
    if (!m_info || m_info->m_frames <= 1 || m_info->m_loop < 0)
        return false;
    if (m_held) {
        // The other frames are gone.
        const bool moved = m_frameIndex != 0;
        m_frameIndex = 0;
        return moved;
    }
    if (m_loop < 0) {
        // Frames shown before the rest are decoded would stall mid-loop.
        if (m_info->m_err.m_id == 0 && !HasResizedFrames(m_info->m_frames))
            return false;
        // The first call with everything ready only starts the clock, so frame 0 gets its full
        // delay.
        m_loop = 0;
        m_frameIndex = 0;
        m_lastSwitch = now;
        return false;
    }
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 20 is 26 ms.
    if (now - m_lastSwitch < GetFrameDelay(m_frameIndex))
        return false;
    // Time lost is not caught up: with delays of 100 ms and a call after 350 ms, one frame is
    // stepped, not three, and the next is due 100 ms from now.
    m_lastSwitch = now;
    if (++m_frameIndex >= m_info->m_frames) {
        m_frameIndex = 0;
        ++m_loop;
    }
    return true;
}
