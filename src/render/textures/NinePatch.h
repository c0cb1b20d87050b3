#pragma once

#include "render/textures/DxTexture.h"

#include <array>

namespace dx {

// A frame drawn around a rectangle from up to nine pieces: corners, edges
// and a centre. Missing pieces may be drawn as mirrored opposite ones.
class CNinePatch
{
public:
    // Slots in their fixed order.
    enum Slot : int {
        CENTER = 0,
        LEFT = 1,
        TOP_LEFT = 2,
        TOP = 3,
        TOP_RIGHT = 4,
        RIGHT = 5,
        BOTTOM_RIGHT = 6,
        BOTTOM = 7,
        BOTTOM_LEFT = 8,
        SLOT_COUNT = 9,
    };
    // Placement: pieces centred on the edge, outside it; any other value
    // means inside.
    enum Mode : int { MODE_STRADDLE = 0, MODE_OUTSIDE = 1 };

    // Loads resources id, id + 1, ... into slots firstSlot, firstSlot + 1,
    // ..., then measures; IDS_D3D_FRAME_TEXTURE_SIZES_DIFFER when the pieces
    // disagree, which leaves the patch not loaded.
    void Load(const DeviceHandle& device, int firstSlot, UINT firstId, int count, const wchar_t* type, int levels);
    // The four edge sizes from the pieces (IDS_D3D_FRAME_TEXTURE_SIZES_DIFFER
    // on a mismatch).
    void Measure();
    void Draw(const DeviceHandle& device, const RECT& rect, float scale) const;
    void Release();

    bool IsLoaded() const { return m_loaded; }
    void SetMirror(bool mirror) { m_mirror = mirror; }
    void SetMode(int mode) { m_mode = mode; }
    CTexture& GetPiece(int slot) { return m_pieces[slot]; }
    int GetLeft() const { return m_left; }
    int GetTop() const { return m_top; }
    int GetRight() const { return m_right; }
    int GetBottom() const { return m_bottom; }

private:
    struct CSizes
    {
        int left, top, right, bottom;
    };
    void DrawPiece(const DeviceHandle& device, int slot, const RECT& rect, const CSizes& sizes) const;
    // The piece standing in for a missing one and its flip; null for none.
    const CTexture* Substitute(int slot, const CSizes& sizes, int& flip) const;

    bool m_loaded = false;
    bool m_mirror = true;
    int m_mode = MODE_OUTSIDE;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    std::array<CTexture, SLOT_COUNT> m_pieces;
};

}  // namespace dx
