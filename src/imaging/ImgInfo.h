#pragma once

#include "foundation/Exception.h"

#include <windows.h>

#include <memory>
#include <vector>

struct IWICMetadataQueryReader;

enum ImgOrientation : int {
    ORIENTATION_UNDEFINED = 0,
    ORIENTATION_TOP_LEFT = 1,
    ORIENTATION_TOP_RIGHT = 2,
    ORIENTATION_BOTTOM_RIGHT = 3,
    ORIENTATION_BOTTOM_LEFT = 4,
    ORIENTATION_LEFT_TOP = 5,
    ORIENTATION_RIGHT_TOP = 6,
    ORIENTATION_RIGHT_BOTTOM = 7,
    ORIENTATION_LEFT_BOTTOM = 8,
};

enum ImgDisposal : int {
    DISPOSAL_UNDEFINED = 0,
    DISPOSAL_NONE = 1,
    DISPOSAL_BACKGROUND = 2,
    DISPOSAL_PREVIOUS = 3,
    DISPOSAL_NON_COMPOSE = 4,
};

// The orientation that results from applying o to an image already in
// orientation c (EXIF values 1 to 8; 0 counts as none).
int ComposeOrientation(int c, int o);

// True for the orientations that exchange width and height (5 to 8).
bool SwapsDimensions(int orientation);

class CImgInfoPerFrame
{
public:
    // Both null, the same record, or equal in every field but m_err.
    static bool Equals(const std::shared_ptr<CImgInfoPerFrame>& a, const std::shared_ptr<CImgInfoPerFrame>& b);
    // A deep copy with an empty error record; null stays null.
    static std::shared_ptr<CImgInfoPerFrame> Clone(const std::shared_ptr<CImgInfoPerFrame>& info);
    // Orientation, delay, disposal, rectangle and blend of a frame's metadata
    // (GIF-style names); a value missing or out of range leaves its field.
    // Never throws on account of a value.
    static void ReadMetadata(IWICMetadataQueryReader* reader, CImgInfoPerFrame& info);
    // A frame whose rectangle is empty (none was read) covers the whole
    // width x height image.
    void CoverWhenUnbounded(LONG width, LONG height);

    CSimpleErr m_err;
    bool m_lq = false;
    int m_colors = 0;
    int m_trans = -1;
    RECT m_bounds = {};
    int m_delay = 0;  // milliseconds
    int m_disposal = DISPOSAL_UNDEFINED;
    int m_orientation = ORIENTATION_TOP_LEFT;
    UINT32 m_bkColor = 0;
    // The frame replaces its rectangle rather than being drawn over it (an
    // animated PNG frame that blends by source).
    bool m_replace = false;
};

// What a load learns of one image file besides its pixels.
class CImgInfo
{
public:
    bool Equals(const CImgInfo& other) const;
    std::shared_ptr<CImgInfo> Clone() const;
    // Composes o into the orientation; with swap, an o that turns by a
    // quarter also exchanges the size and inverts the pixel aspect.
    void ApplyOrientation(int o, bool swap);
    // Animation flag, logical screen, background, pixel aspect and loop
    // count of an image's metadata; m_frames must be set first. A value
    // missing or out of range leaves its field. Never throws on account of
    // a value.
    static void ReadMetadata(IWICMetadataQueryReader* reader, CImgInfo& info);

    CSimpleErr m_err;
    int m_width = 0;
    int m_height = 0;
    int m_frames = 0;
    int m_orientation = ORIENTATION_TOP_LEFT;
    bool m_compose = false;
    int m_loop = -1;
    int m_bk = -1;
    double m_aspect = 1.0;
    std::vector<std::shared_ptr<CImgInfoPerFrame>> m_frameInfos;
};
