#include "commands/view/ViewCommandSupport.h"

#include "foundation/Exception.h"
#include "resources/strings/view.h"

#include <algorithm>

namespace fvt {

const CLayout& RequireViewLayout(const CMainView& view)
{
    if (!view.GetLayout())
        throw my::CException(IDS_NO_LAYOUT);
    return *view.GetLayout();
}

int GetAnchorIndex(const CMainView& view, DWORD& flags)
{
    flags = kViewTargetStrategy;
    return std::max(0, view.TryResolveCommandTarget(flags));
}

std::shared_ptr<POINT> CopyCommandPoint(const CMainView& view)
{
    const std::shared_ptr<POINT>& point = view.GetCommandPoint();
    return point ? std::make_shared<POINT>(*point) : nullptr;
}

void DryRunAndPush(CMainView& view, const CActionPtr& action, bool doIt)
{
    action->DryRun(view, view.GetLayout(), view.GetShownTargets());
    if (doIt)
        view.PushAction(action, false);
}

}  // namespace fvt
