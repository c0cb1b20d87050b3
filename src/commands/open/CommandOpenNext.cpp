/*
 * Leaves for a neighbouring folder by putting a skip count on the shown record and letting the
 * base class open it. With m_scrollToEnd it first tries to scroll inside the shown folder and
 * opens only when ScrollToEnd finds nothing to scroll.
 */
#include "commands/open/CommandOpenNext.h"

#include "commands/table/CommandRegistry.h"
#include "resources/CommandIds.h"
#include "resources/strings/view.h"
#include "view/ActionPosition.h"
#include "view/MainView.h"

namespace fvt {

namespace {

constexpr DWORD kFromLeadingEdge = 0x10;

}  // namespace

CCommandOpenNext::CCommandOpenNext(::CMsg* msg, bool scrollToEnd, int skips)
    : CCommandOpen(msg), m_scrollToEnd(scrollToEnd), m_skips(skips)
{
}

void CCommandOpenNext::ExecImpl(bool doIt)
{
    const CMainView* view = FindCommandView();
    if (!view || !view->GetLayout())
        throw my::CException(IDS_NO_LAYOUT);
    if (!doIt)
        return;
    const CNaviPtr navi = CNavi::GetCurrent(true);
    if (!navi)
        throw my::CException(IDS_NO_LAYOUT);
    // The base class's test for the shown location turns down a record with a nonzero count; with
    // zero the command could end as a mere scroll.
    if (m_skips == 0)
        ThrowInternalError(L"CCommandOpenNext::ExecImpl() m_skips == 0 !");
    if (m_scrollToEnd && ScrollToEnd())
        return;
    navi->m_skips = m_skips;
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

bool CCommandOpenNext::ScrollToEnd() const
{
    const CMainView& view = GetCommandView();
    const CLayout& layout = *view.GetLayout();
    const int last = static_cast<int>(view.GetShownTargets().size()) - 1;
    int index = -1;
    // Backward scrolls to 0 while the page starts after the first target. Forward asks whether
    // targets remain past the page: with 10 targets last is 9, and 4 cells from m_first 4 give 8
    // <= 9, so it scrolls to 9; from m_first 6 they give 10, and the folder is left instead.
    if (m_skips <= 0 && layout.m_first > 0)
        index = 0;
    else if (m_skips > 0 && layout.m_first + static_cast<int>(layout.GetCellCount()) <= last)
        index = last;
    if (index < 0)
        return false;
    RunViewAction(CActionScrollTo::Create(index, kFromLeadingEdge), true);
    return true;
}

std::shared_ptr<::CCommand> MakeCommandOpenNext(::CMsg* msg)
{
    return std::make_shared<CCommandOpenNext>(msg, false, +1);
}

std::shared_ptr<::CCommand> MakeCommandOpenPrevious(::CMsg* msg)
{
    return std::make_shared<CCommandOpenNext>(msg, false, -1);
}

std::shared_ptr<::CCommand> MakeCommandSkipPrevious(::CMsg* msg)
{
    return std::make_shared<CCommandOpenNext>(msg, true, -1);
}

void RegisterCommandOpenNext(CCommandRegistry& registry)
{
    registry.Slot(kOpenNextSlot, ID_OPEN_NEXT, &MakeCommandOpenNext);
    registry.Slot(kOpenPrevSlot, ID_OPEN_PREV, &MakeCommandOpenPrevious);
    registry.Slot(kSkipPrevSlot, ID_SKIP_PREV, &MakeCommandSkipPrevious);
}

}  // namespace fvt
