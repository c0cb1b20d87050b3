#pragma once

#include <windows.h>

#include <memory>

class CColorProfile;
class CDibSection;

// An off-screen surface covering a rectangle of a target: a memory DC over
// a DIB section whose viewport origin is (-left, -top), so callers draw in
// the target's coordinates and the rectangle's top-left corner lands on the
// surface's first pixel.
class CDibMemoryDC
{
public:
    CDibMemoryDC() = default;
    ~CDibMemoryDC();
    CDibMemoryDC(const CDibMemoryDC&) = delete;
    CDibMemoryDC& operator=(const CDibMemoryDC&) = delete;

    // A bottom-up section of the rectangle's size with a 40-byte header; the
    // memory DC (null when it cannot be made) keeps no surface when the
    // section fails.
    HDC Create(HDC reference, const RECT& rect, int bitCount, UINT32 colorsUsed = 0, DWORD compression = BI_RGB);
    // Shaped like header, at bitCount or (0) the header's own.
    HDC CreateLike(HDC reference, const RECT& rect, const BITMAPINFOHEADER& header, int bitCount = 0);
    // S_FALSE for the covered rectangle; S_OK reusing a surface at least as
    // large (the cover moves to the new top-left corner and keeps the
    // surface's size), else S_OK after Create or E_FAIL.
    HRESULT Prepare(HDC reference, const RECT& rect, int bitCount, UINT32 colorsUsed = 0,
                    DWORD compression = BI_RGB);
    // Takes a surface (shared) with its top-left corner at origin.
    void Attach(const std::shared_ptr<CDibSection>& surface, POINT origin);

    void ClearBits();
    // In target coordinates, clipped to the covered rectangle.
    void ClearRect(const RECT& rect);
    // Only on a 32-bit surface.
    void FillRect32(UINT32 value, const RECT& rect);

    // The memory DC's ICM profile, opened once and kept; empty when it has
    // none (asked again next time).
    std::shared_ptr<CColorProfile> GetColorProfile();

    void Release();

    HDC GetDC() const { return m_dc; }
    const RECT& GetRect() const { return m_rect; }
    const std::shared_ptr<CDibSection>& GetSurface() const { return m_surface; }

private:
    HDC CreateSurface(HDC reference, const RECT& rect, const std::shared_ptr<CDibSection>& surface);
    void SelectSurface();
    void RestorePrevious();
    void SetOrigin();
    // The rectangle moved into surface coordinates; false when nothing is left.
    bool ToSurface(const RECT& rect, RECT& local) const;

    HDC m_dc = nullptr;
    RECT m_rect{};
    HGDIOBJ m_previous = nullptr;
    std::shared_ptr<CDibSection> m_surface;
    std::shared_ptr<CColorProfile> m_profile;
};
