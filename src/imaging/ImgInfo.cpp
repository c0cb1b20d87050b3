/*
 * Compares, copies and reorients the records that describe an image and its frames. Orientations
 * are combined through a lookup table of EXIF values, which ApplyOrientation uses to add one more
 * turn or mirroring to the one already recorded. CImgInfo compares and clones its frames through
 * CImgInfoPerFrame, whose functions accept null entries.
 */
#include "imaging/ImgInfo.h"

#include <utility>

namespace {

// Row c, column o for c and o from 2 to 8.
constexpr int kComposition[7][7] = {
    {1, 4, 3, 8, 7, 6, 5},
    {4, 1, 2, 7, 8, 5, 6},
    {3, 2, 1, 6, 5, 8, 7},
    {6, 7, 8, 1, 2, 3, 4},
    {5, 8, 7, 4, 3, 2, 1},
    {8, 5, 6, 3, 4, 1, 2},
    {7, 6, 5, 2, 1, 4, 3},
};

bool IsOrientation(int value)
{
    return value >= 1 && value <= 8;
}

}  // namespace

int ComposeOrientation(int c, int o)
{
    if (c <= 1)
        return o;
    if (o <= 1)
        return c;
    // Values outside EXIF's range cannot be composed: keep the current one.
    if (!IsOrientation(c) || !IsOrientation(o))
        return c;
    // Values 0 and 1 are gone by now, so 2 to 8 map to indexes 0 to 6. Two quarter turns, c = 6
    // and o = 6, read [4][4] and give 3, a half turn. Order matters: c = 2, o = 6 gives 7, but c =
    // 6, o = 2 gives 5.
    return kComposition[c - 2][o - 2];
}

bool SwapsDimensions(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

bool CImgInfoPerFrame::Equals(const std::shared_ptr<CImgInfoPerFrame>& a, const std::shared_ptr<CImgInfoPerFrame>& b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->m_lq == b->m_lq && a->m_colors == b->m_colors && a->m_trans == b->m_trans &&
           EqualRect(&a->m_bounds, &b->m_bounds) && a->m_delay == b->m_delay &&
           a->m_disposal == b->m_disposal && a->m_orientation == b->m_orientation &&
           a->m_bkColor == b->m_bkColor && a->m_replace == b->m_replace;
}

void CImgInfoPerFrame::CoverWhenUnbounded(LONG width, LONG height)
{
    // One zero extent is enough to count as empty.
    if (m_bounds.left == m_bounds.right || m_bounds.top == m_bounds.bottom)
        m_bounds = {0, 0, width, height};
}

std::shared_ptr<CImgInfoPerFrame> CImgInfoPerFrame::Clone(const std::shared_ptr<CImgInfoPerFrame>& info)
{
    if (!info)
        return nullptr;
    auto copy = std::make_shared<CImgInfoPerFrame>(*info);
    copy->m_err = CSimpleErr();
    return copy;
}

// Frames are compared by content and in order; m_err takes no part.
bool CImgInfo::Equals(const CImgInfo& other) const
{
    if (m_width != other.m_width || m_height != other.m_height || m_frames != other.m_frames ||
        m_orientation != other.m_orientation || m_compose != other.m_compose ||
        m_loop != other.m_loop || m_bk != other.m_bk || !(m_aspect == other.m_aspect) ||
        m_frameInfos.size() != other.m_frameInfos.size())
        return false;
    for (size_t i = 0; i < m_frameInfos.size(); ++i) {
        if (!CImgInfoPerFrame::Equals(m_frameInfos[i], other.m_frameInfos[i]))
            return false;
    }
    return true;
}

// Frames are cloned too, so changing the copy leaves this record alone. The copy's m_err stays at
// its default.
std::shared_ptr<CImgInfo> CImgInfo::Clone() const
{
    auto copy = std::make_shared<CImgInfo>();
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_frames = m_frames;
    copy->m_orientation = m_orientation;
    copy->m_compose = m_compose;
    copy->m_loop = m_loop;
    copy->m_bk = m_bk;
    copy->m_aspect = m_aspect;
    copy->m_frameInfos.reserve(m_frameInfos.size());
    for (const auto& frame : m_frameInfos)
        copy->m_frameInfos.push_back(CImgInfoPerFrame::Clone(frame));
    return copy;
}

void CImgInfo::ApplyOrientation(int o, bool swap)
{
    // With swap, o = 6 turns 400 x 300 with aspect 2 into 300 x 400 with aspect 0.5. The test uses
    // o alone, since the size already reflects earlier swaps.
    if (swap && SwapsDimensions(o)) {
        std::swap(m_width, m_height);
        // An aspect of 0 means none was read; inverting it would give infinity.
        if (m_aspect != 0.0)
            m_aspect = 1.0 / m_aspect;
    }
    // Done with or without swap.
    m_orientation = ComposeOrientation(m_orientation, o);
}
