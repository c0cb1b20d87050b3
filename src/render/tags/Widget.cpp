/*
 * Ignores mouse moves by default and casts a tag to its widget.
 */
#include "render/tags/Widget.h"

namespace fvt {

bool CWidget::OnMouseMove(DWORD, POINT)
{
    return false;
}

CWidget* TagWidget(const std::shared_ptr<CTargetTag>& tag)
{
    return dynamic_cast<CWidget*>(tag.get());
}

}  // namespace fvt
