/*
 * Checks the Optimize and Motion pages, whose fields are mostly numbers typed into combo boxes.
 * The sheet tests type valid values first and refused ones in later steps, then press OK and
 * expect m_working to hold the last accepted value of each field. A further test calls Load and
 * Store on the Optimize page directly, to show which fields it leaves alone.
 */
#include "settings_dialog/SettingPageMotion.h"
#include "settings_dialog/SettingPageOptimize.h"

#include "settings/Setting.h"
#include "settings_dialog/SettingDlgRunner.h"
#include "settings_dialog/SheetTesting.h"

#include <gtest/gtest.h>

using namespace fvt_test;

namespace {

constexpr int kOptimizePage = IDD_PAGE_OPTIMIZE;
constexpr int kThreadCountId = IDC_OPTIMIZE_THREAD_COUNT;
constexpr int kThumbnailSizeId = IDC_OPTIMIZE_THUMBNAIL_SIZE;
constexpr int kCacheSizeId = IDC_OPTIMIZE_CACHE_SIZE;
constexpr int kPreloadCountId = IDC_OPTIMIZE_PRELOAD_COUNT;
constexpr int kTopMostId = IDC_OPTIMIZE_TOPMOST_ON_FULLSCREEN;

constexpr int kMotionPage = IDD_PAGE_MOTION;
constexpr int kRefreshRateId = IDC_MOTION_REFRESH_RATE;
constexpr int kMultimediaTimerId = IDC_MOTION_MULTIMEDIA_TIMER;
constexpr int kPagePeriodId = IDC_MOTION_PAGE_PERIOD;
constexpr int kScrollPeriodId = IDC_MOTION_SCROLL_PERIOD;
constexpr int kDefaultPeriodId = IDC_MOTION_DEFAULT_PERIOD;

class NumberPages : public testing::Test, protected CSheetBed
{
protected:
    // Blocks until a queued step closes the sheet, so the steps have to be queued before the call.
    INT_PTR Run(int page) { return fvt::RunSettingDialog({.startPage = page}, *m_current, *m_working); }
};

}  // namespace

TEST_F(NumberPages, OptimizeShowsTheLargerThumbnailSideAndStoresBoth)
{
    // The page has one box for both sides: 320 by 200 is shown as 320, and the 400 typed later is
    // stored as 400 by 400.
    m_current->System.ThumbnailSize = {320, 200};
    std::wstring shown;
    LRESULT counts[4] = {};
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        shown = WindowText(ComboEdit(page, kThumbnailSizeId));
        counts[0] = ComboCount(page, kThreadCountId);
        counts[1] = ComboCount(page, kThumbnailSizeId);
        counts[2] = ComboCount(page, kCacheSizeId);
        counts[3] = ComboCount(page, kPreloadCountId);
        Retype(ComboEdit(page, kThumbnailSizeId), L"400");
        Retype(ComboEdit(page, kCacheSizeId), L"512");
        // -1 reads every image; below it nothing is a count.
        Retype(ComboEdit(page, kPreloadCountId), L"-1");
        Click(page, kTopMostId);
        // A pool of no thread, or of thousands, is refused.
        Retype(ComboEdit(page, kThreadCountId), L"0");
    });
    // 0 and 5000 try both ends of the range in the same box. Neither is taken, so the thread count
    // keeps its default.
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Retype(ComboEdit(ActivePage(sheet), kThreadCountId), L"5000"); });
    // -1 was accepted in the first step, so refusing -5 must leave -1, not the value the page
    // opened with.
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Retype(ComboEdit(ActivePage(sheet), kPreloadCountId), L"-5"); });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(kOptimizePage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(shown, L"320");
    // The numbers of entries in the four drop-down lists, in the order they were read above.
    EXPECT_EQ(counts[0], 16);
    EXPECT_EQ(counts[1], 20);
    EXPECT_EQ(counts[2], 14);
    EXPECT_EQ(counts[3], 20);
    const CSystemSetting& system = m_working->System;
    EXPECT_EQ(system.ThumbnailSize.cx, 400);
    EXPECT_EQ(system.ThumbnailSize.cy, 400);
    EXPECT_EQ(system.CacheSize, 512);
    EXPECT_EQ(system.PreloadCount, -1);
    EXPECT_EQ(system.ThreadCount, CSystemSetting().ThreadCount);
    EXPECT_TRUE(m_working->MainFrame.TopMostOnFullscreen);
}

// Load and Store get different settings, so a field the page does not own shows where its value
// came from: a panel width of 77 was kept, while 99 would have been copied.
TEST(OptimizePageFields, StoreWritesOnlyItsFiveFields)
{
    const CSheetBed bed;
    CSetting loaded;
    loaded.System.ThreadCount = 8;
    // Equal sides, since the page stores one number for both.
    loaded.System.ThumbnailSize = {500, 500};
    loaded.System.CacheSize = 1024;
    loaded.System.PreloadCount = 30;
    loaded.MainFrame.TopMostOnFullscreen = true;
    loaded.System.ErrImgSize = {10, 20};
    loaded.System.FavoritePath = L"Z:\\favorites";
    loaded.MainFrame.SidePanelWidth = 99;
    fvt::CSettingPageOptimize page;
    page.Load(loaded);
    CSetting stored;
    // Values unlike those in loaded, so that an unwanted copy is noticed.
    stored.System.ErrImgSize = {30, 40};
    stored.System.FavoritePath = L"Z:\\kept";
    stored.MainFrame.SidePanelWidth = 77;
    page.Store(stored);
    EXPECT_EQ(stored.System.ThreadCount, 8);
    EXPECT_EQ(stored.System.ThumbnailSize.cx, 500);
    EXPECT_EQ(stored.System.CacheSize, 1024);
    EXPECT_EQ(stored.System.PreloadCount, 30);
    EXPECT_TRUE(stored.MainFrame.TopMostOnFullscreen);
    EXPECT_EQ(stored.System.ErrImgSize.cx, 30);
    EXPECT_EQ(stored.System.FavoritePath, L"Z:\\kept");
    EXPECT_EQ(stored.MainFrame.SidePanelWidth, 77);
}

TEST_F(NumberPages, MotionTakesTypedNumbersInsideTheSectionsRanges)
{
    // No step touches these two, and neither is at its default as the last checks need: they must
    // come through the store unchanged.
    m_current->Motion.ScrollPosPeriod = 333;
    m_current->Motion.Transition = ::TransitionType::Wipe;
    std::wstring loadedRate;
    LRESULT rateCount = 0;
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        const HWND page = ActivePage(sheet);
        loadedRate = WindowText(ComboEdit(page, kRefreshRateId));
        rateCount = ComboCount(page, kRefreshRateId);
        Retype(ComboEdit(page, kRefreshRateId), L"25");
        Click(page, kMultimediaTimerId);
        Retype(ComboEdit(page, kPagePeriodId), L"333");
        Retype(ComboEdit(page, kDefaultPeriodId), L"1500");
        // Not a number, so the scroll period keeps the value it was loaded with.
        Retype(ComboEdit(page, kScrollPeriodId), L"abc");
    });
    // The view divides by the rate and the motions by their periods.
    m_driver.Then(kSheetCaption, [&](HWND sheet) {
        // Zero is typed over values accepted in the step before, so the refusal must fall back to
        // 25 and 333 and not to the loaded numbers.
        Retype(ComboEdit(ActivePage(sheet), kRefreshRateId), L"0");
        Retype(ComboEdit(ActivePage(sheet), kPagePeriodId), L"0");
    });
    m_driver.Then(kSheetCaption, [&](HWND sheet) { Press(sheet, IDOK); });
    EXPECT_EQ(Run(kMotionPage), IDOK);
    EXPECT_TRUE(m_driver.Finished());
    EXPECT_EQ(loadedRate, L"60");
    EXPECT_EQ(rateCount, 14);
    const fvt::CMotionSetting& motion = m_working->Motion;
    EXPECT_EQ(motion.RefreshRate, 25);
    EXPECT_FALSE(motion.UseMultimediaTimer);
    EXPECT_EQ(motion.PagePeriod, 333u);
    EXPECT_EQ(motion.DefaultPeriod, 1500u);
    EXPECT_EQ(motion.ScrollPeriod, fvt::CMotionSetting().ScrollPeriod);
    EXPECT_EQ(motion.ScrollPosPeriod, 333u);
    EXPECT_EQ(motion.Transition, ::TransitionType::Wipe);
}
