#pragma once

#include "view/Action.h"
#include "view/MainView.h"

#include <memory>

namespace fvt {

// What the layout, zoom and ratio commands share of the main view.

// The commands' target: under the command point (an empty cell before the
// first target answers 0, one after the last the last), else the first
// selected, else the page's first.
constexpr DWORD kViewTargetStrategy = CMainView::TargetCommandPoint | CMainView::TargetPointOnNothing |
                                      CMainView::TargetPointPastEnd | CMainView::TargetFirstSelected |
                                      CMainView::TargetPageStart;

// The view's layout; IDS_NO_LAYOUT "No layout" without one.
const CLayout& RequireViewLayout(const CMainView& view);

// The target an action keeps in place, 0 when none answers; flags receive
// the strategy that answered (0 for none).
int GetAnchorIndex(const CMainView& view, DWORD& flags);

// A copy of the command point, so that an action may drop it without
// touching the view's; empty without one.
std::shared_ptr<POINT> CopyCommandPoint(const CMainView& view);

// Throws what the action would refuse; with doIt the view runs it on its
// next tick.
void DryRunAndPush(CMainView& view, const CActionPtr& action, bool doIt);

}  // namespace fvt
