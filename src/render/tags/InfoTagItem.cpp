/*
 * Gives tag items neutral defaults: no change, nothing drawn, no cursor, click not handled. A
 * subclass overrides what it needs, but must supply Measure itself.
 */
#include "render/tags/InfoTagItem.h"

namespace fvt {

bool CInfoTagItem::Update(const CTarget&)
{
    return false;
}

void CInfoTagItem::Layout(Gdiplus::Graphics&, const Gdiplus::Font&)
{
}

void CInfoTagItem::Draw(Gdiplus::Graphics&, const Gdiplus::Font&, const CColorBrush&)
{
}

void CInfoTagItem::DrawOverlay(const dx::DeviceHandle&, const dx::CTexture&)
{
}

bool CInfoTagItem::OnMouseMove(DWORD, POINT)
{
    return false;
}

int CInfoTagItem::GetCursorKind(UINT, POINT)
{
    return -1;
}

bool CInfoTagItem::OnClick(UINT, POINT)
{
    return false;
}

}  // namespace fvt
