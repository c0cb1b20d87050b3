#include "ViewBed.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/ActionScroll.h"
#include "view/ActionSetting.h"

#include <gtest/gtest.h>

using view_test::CColourFolder;
using view_test::CViewBed;

TEST(MainViewActions, APageStepAndAMarginNotchChangeTheRealView)
{
    const fvt::CLayoutSetting saved = ::GetCurrentSetting().Layout;
    CColourFolder folder(30);
    CViewBed bed;
    bed.Open(folder.m_dir.Path().wstring());
    ASSERT_TRUE(bed.Settle());
    const fvt::CLayoutPtr before = bed.m_view.GetLayout();
    ASSERT_TRUE(before);
    const int cells = before->m_rows * before->m_cols;
    ASSERT_GT(cells, 0);
    ASSERT_LT(before->m_first + cells, 30);

    bed.m_view.PushAction(fvt::CActionPage::Create(-120, before->m_rows, 0), false);
    ASSERT_TRUE(bed.Settle());
    EXPECT_EQ(bed.m_view.GetLayout()->m_first, before->m_first + cells);

    const LONG gap = bed.m_view.GetLayout()->m_margin.cx;
    bed.m_view.PushAction(fvt::CActionMarginInOut::Create(120), false);
    ASSERT_TRUE(bed.Settle());
    EXPECT_EQ(bed.m_view.GetLayout()->m_margin.cx, gap + 1);
    ::GetCurrentSetting().Layout = saved;
}

TEST(MainViewActions, ALoupeNotchShowsItsPopupUnlessTheContextMenuShows)
{
    const fvt::CLoupeSetting saved = ::GetCurrentSetting().Loupe;
    ::GetCurrentSetting().Loupe.Rate = 1.0;
    CViewBed bed;
    bed.m_host.m_contextMenuShowing = true;
    bed.m_view.PushAction(fvt::CActionLoupeRateInOut::Create(120), true);
    EXPECT_EQ(::GetCurrentSetting().Loupe.Rate, 1.5);
    EXPECT_FALSE(::IsWindowVisible(bed.m_view.GetInstantMsg()));

    bed.m_host.m_contextMenuShowing = false;
    bed.m_view.PushAction(fvt::CActionLoupeRateInOut::Create(120), true);
    EXPECT_EQ(::GetCurrentSetting().Loupe.Rate, 2.0);
    EXPECT_TRUE(::IsWindowVisible(bed.m_view.GetInstantMsg()));
    ::GetCurrentSetting().Loupe = saved;
}
