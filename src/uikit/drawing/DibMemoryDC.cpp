/*
 * Keeps a memory DC and the DIB section selected into it, covering a rectangle of a target. The
 * create methods prepare a section and go through CreateSurface, which drops the old DC first;
 * Prepare calls Create only when there is no DC or its cover is too small. Callers draw through
 * the DC with its shifted origin, while the clear and fill methods convert to surface coordinates
 * and call the section. The original bitmap in m_previous has to go back into the DC before
 * another surface is selected or the DC is deleted.
 */
#include "uikit/drawing/DibMemoryDC.h"

#include "imaging/ColorProfile.h"
#include "imaging/Dib.h"

#include <algorithm>

namespace {

SIZE SizeOf(const RECT& rect)
{
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

CDibMemoryDC::~CDibMemoryDC()
{
    Release();
}

HDC CDibMemoryDC::CreateSurface(HDC reference, const RECT& rect, const std::shared_ptr<CDibSection>& surface)
{
    Release();
    m_rect = rect;
    m_dc = ::CreateCompatibleDC(reference);
    if (!m_dc)
        return nullptr;
    // When no section can be had, the DC is still returned with its default bitmap, so a caller
    // that needs pixels must check GetSurface().
    if (surface && surface->CreateBits()) {
        m_surface = surface;
        SelectSurface();
    } else {
        m_surface.reset();
    }
    SetOrigin();
    return m_dc;
}

HDC CDibMemoryDC::Create(HDC reference, const RECT& rect, int bitCount, UINT32 colorsUsed, DWORD compression)
{
    const SIZE size = SizeOf(rect);
    auto surface = std::make_shared<CDibSection>();
    if (!surface->CreateInfoHeader(size.cx, size.cy, bitCount, colorsUsed, compression))
        surface.reset();
    return CreateSurface(reference, rect, surface);
}

HDC CDibMemoryDC::CreateLike(HDC reference, const RECT& rect, const BITMAPINFOHEADER& header, int bitCount)
{
    auto surface = std::make_shared<CDibSection>();
    if (!surface->CreateFromHeader(SizeOf(rect), bitCount, header))
        surface.reset();
    return CreateSurface(reference, rect, surface);
}

HRESULT CDibMemoryDC::Prepare(HDC reference, const RECT& rect, int bitCount, UINT32 colorsUsed,
                              DWORD compression)
{
    if (m_dc) {
        if (::EqualRect(&rect, &m_rect))
            return S_FALSE;
        const SIZE covered = SizeOf(m_rect);
        const SIZE wanted = SizeOf(rect);
        // A 100 by 80 surface asked for (10, 10, 60, 50) now covers (10, 10, 110, 90). Its old
        // pixels stay, and the format arguments play no part unless Create runs.
        if (covered.cx >= wanted.cx && covered.cy >= wanted.cy) {
            // The cover keeps the surface's own size: the old right and
            // bottom would no longer match it once the corner moved.
            m_rect = {rect.left, rect.top, rect.left + covered.cx, rect.top + covered.cy};
            SetOrigin();
            return S_OK;
        }
    }
    return Create(reference, rect, bitCount, colorsUsed, compression) ? S_OK : E_FAIL;
}

void CDibMemoryDC::Attach(const std::shared_ptr<CDibSection>& surface, POINT origin)
{
    // The old bitmap must leave the DC while m_surface still holds it; SelectSurface can then save
    // the original bitmap again.
    RestorePrevious();
    m_surface = surface;
    SelectSurface();
    // The height may be negative for a top-down section, so its absolute value is used.
    m_rect = {origin.x, origin.y, origin.x + surface->GetWidth(),
              origin.y + std::abs(surface->GetHeight())};
    SetOrigin();
}

void CDibMemoryDC::SelectSurface()
{
    if (m_dc && m_surface)
        m_previous = ::SelectObject(m_dc, m_surface->GetBitmap());
}

void CDibMemoryDC::RestorePrevious()
{
    if (m_dc && m_previous)
        ::SelectObject(m_dc, m_previous);
    m_previous = nullptr;
}

void CDibMemoryDC::SetOrigin()
{
    // With the corner at (100, 50) the origin is (-100, -50), so a point drawn at (100, 50) lands
    // on pixel (0, 0).
    if (m_dc)
        ::SetViewportOrgEx(m_dc, -m_rect.left, -m_rect.top, nullptr);
}

void CDibMemoryDC::ClearBits()
{
    if (m_surface)
        m_surface->ClearBits();
}

bool CDibMemoryDC::ToSurface(const RECT& rect, RECT& local) const
{
    // With a cover of (100, 50, 300, 250), the rectangle (90, 60, 120, 80) is clipped to (100, 60,
    // 120, 80) and becomes (0, 10, 20, 30).
    if (!m_surface || !::IntersectRect(&local, &rect, &m_rect))
        return false;
    ::OffsetRect(&local, -m_rect.left, -m_rect.top);
    return true;
}

void CDibMemoryDC::ClearRect(const RECT& rect)
{
    RECT local{};
    if (ToSurface(rect, local))
        m_surface->ClearRect(local);
}

void CDibMemoryDC::FillRect32(UINT32 value, const RECT& rect)
{
    RECT local{};
    if (ToSurface(rect, local))
        m_surface->FillRect32(local, value);
}

std::shared_ptr<CColorProfile> CDibMemoryDC::GetColorProfile()
{
    if (m_profile)
        return m_profile;
    std::wstring path;
    if (!m_dc || FAILED(GetDeviceIcmProfile(m_dc, path)))
        return nullptr;
    auto profile = std::make_shared<CColorProfile>();
    if (FAILED(profile->Open(path)))
        return nullptr;
    m_profile = profile;
    return m_profile;
}

// Only the DC goes; m_surface and m_rect keep their values.
void CDibMemoryDC::Release()
{
    RestorePrevious();
    if (m_dc)
        ::DeleteDC(m_dc);
    m_dc = nullptr;
}
