/*
 * Gives a folder's tag its items, its link and its shape. Rebuild makes a clickable name whose
 * listener leads to OnNameClick, which passes the tag to the installed opener. DrawBackground
 * fills the path that AddFolderOutline builds: with the tab when there is room for it, else with
 * round top corners only.
 */
#include "render/tags/FolderTag.h"

#include "document/Target.h"
#include "render/tags/FolderTagOpen.h"
#include "render/tags/ImageBrush.h"
#include "render/tags/InfoTagItems.h"

#include <algorithm>
#include <cmath>

namespace fvt {

namespace {

constexpr float kTabWidth = 36;
constexpr float kTabHeight = 6;
constexpr float kRadius = 3;
constexpr float kSlopeDegrees = 75;

// A rectangle whose top corners are arcs.
void AddSmallOutline(Gdiplus::GraphicsPath& path, float x0, float y0, float x1, float y1)
{
    // The radius is held to the width and height, so the sides never start below y1: a height of 2
    // gives 2 instead of 3.
    const float r = std::min({kRadius, x1 - x0, y1 - y0});
    path.AddLine(x0, y1, x0, y0 + r);
    path.AddArc(x0, y0, 2 * r, 2 * r, -180, 90);
    path.AddLine(x0 + r, y0, x1 - r, y0);
    path.AddArc(x1 - 2 * r, y0, 2 * r, 2 * r, -90, 90);
    path.AddLine(x1, y0 + r, x1, y1);
    path.CloseFigure();
}

// A folder body with a tab at its top left whose right side slopes down.
void AddTabbedOutline(Gdiplus::GraphicsPath& path, float x0, float y0, float x1, float y1)
{
    const float r = kRadius;
    const double a = kSlopeDegrees * 3.14159265358979323846 / 180;
    const float ca = static_cast<float>(std::cos(a));
    const float sa = static_cast<float>(std::sin(a));
    // A corner turning by angle a starts r * tan(a / 2) before the point where its edges meet: 3 *
    // 0.767, about 2.3 pixels.
    const float t = static_cast<float>(std::tan(a / 2));
    const float xt = x0 + kTabWidth;
    const float yb = y0 + kTabHeight;
    path.AddLine(x0, y1, x0, y0 + r);
    path.AddArc(x0, y0, 2 * r, 2 * r, -180, 90);
    const float w = xt - t * r;
    path.AddLine(x0 + r, y0, w, y0);
    path.AddArc(w - r, y0, 2 * r, 2 * r, -90, kSlopeDegrees);
    const float c = (1 - ca) * r;
    // Where the body's top edge begins: the slope's 6 pixels of height take 6 / tan 75, about 1.6,
    // across, so 36 + 1.6 + 2.3 = 39.9 for x0 = 0.
    const float d = kTabHeight / (sa / ca) + xt + t * r;
    path.AddLine(w + sa * r, y0 + c, d - sa * r, yb - c);
    // Turns the opposite way to the arc above, from 165 degrees back to 90, to leave the slope
    // level with the body.
    path.AddArc(d - r, yb - 2 * r, 2 * r, 2 * r, kSlopeDegrees + 90, -kSlopeDegrees);
    path.AddLine(d, yb, x1 - r, yb);
    path.AddArc(x1 - 2 * r, yb, 2 * r, 2 * r, -90, 90);
    path.AddLine(x1, yb + r, x1, y1);
    path.CloseFigure();
}

}  // namespace

void CFolderTag::Rebuild()
{
    auto name = std::make_shared<CInfoTagName>();
    name->m_clickable = true;
    name->m_clickListeners.Add(MakeMemfunListener(this, &CFolderTag::OnNameClick));
    m_items = {name, std::make_shared<CInfoTagFileCount>()};
}

void CFolderTag::OnNameClick(void*, void*)
{
    const CTarget* target = GetTarget();
    if (!target || !target->m_item)
        return;
    if (CFolderTagOpen* opener = GetFolderTagOpen())
        opener->Open(*this);
}

void CFolderTag::DrawBackground(Gdiplus::Graphics& graphics, const CImageBrush& background)
{
    Gdiplus::GraphicsPath path;
    AddFolderOutline(path, m_rect);
    if (path.GetPointCount() == 0)
        return;
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.FillPath(&background.Get(IsSelected() ? 1 : 0), &path);
}

void AddFolderOutline(Gdiplus::GraphicsPath& path, const RECT& rect)
{
    const float x0 = static_cast<float>(rect.left);
    // The outline runs through the last pixel, not past it, so a rectangle 36 wide spans 35 and
    // gets the small form.
    const float x1 = static_cast<float>(rect.right - 1);
    const float y0 = static_cast<float>(rect.top);
    const float y1 = static_cast<float>(rect.bottom - 1);
    if (x0 >= x1 || y1 <= y0)
        return;
    if (x1 - x0 < kTabWidth || y1 - y0 < kTabHeight)
        AddSmallOutline(path, x0, y0, x1, y1);
    else
        AddTabbedOutline(path, x0, y0, x1, y1);
}

}  // namespace fvt
