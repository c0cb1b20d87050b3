#pragma once

#include "render/tags/InfoTag.h"

namespace fvt {

// The tag at the top of a folder's cell: a folder-shaped label whose name is
// a link that opens the folder, followed by the folder's file count.
class CFolderTag : public CInfoTag
{
public:
    CFolderTag() : CInfoTag(TAG_ALIGN_TOP) {}

    // A clickable name bound to OnNameClick, then the file count.
    void Rebuild() override;
    // The name's click listener: opens the folder of the current target
    // through the installed opener; nothing without a target or an item.
    void OnNameClick(void* sender, void* event);

protected:
    // The folder outline (a tab at its top left) filled with the background;
    // a tag narrower than the tab gets a rectangle with round top corners.
    void DrawBackground(Gdiplus::Graphics& graphics, const CImageBrush& background) override;
};

// The outline of a folder tag over the rectangle, in its coordinates.
void AddFolderOutline(Gdiplus::GraphicsPath& path, const RECT& rect);

}  // namespace fvt
