#include "commands/view/ViewCommandSupport.h"

#include "app/KeyDispatch.h"
#include "foundation/Exception.h"
#include "resources/strings/view.h"

#include <algorithm>
#include <climits>
#include <typeinfo>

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

namespace {

// A held key repeats faster than pages turn even at the top speed: its
// repeats add notches only until those pending run at that speed, so the
// view stops soon after the key is let go instead of turning on for seconds.
bool IsRepeatBeyondTopSpeed(const CMainView& view, const CAction& newer)
{
    if (!IsAutoRepeatKeyDown())
        return false;
    const auto* pending = dynamic_cast<const CActionWheel*>(view.GetAction().get());
    return pending && typeid(*pending) == typeid(newer) &&
           pending->GetSpeed() >= pending->GetSpeedForDelta(INT_MAX);
}

}  // namespace

void DryRunAndPush(CMainView& view, const CActionPtr& action, bool doIt)
{
    action->DryRun(view, view.GetLayout(), view.GetShownTargets());
    if (doIt && !IsRepeatBeyondTopSpeed(view, *action))
        view.PushAction(action, false);
}

}  // namespace fvt
