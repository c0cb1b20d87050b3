/*
 * Edits four fields of the System section and one of the MainFrame section on page-owned copies,
 * m_system and m_mainFrame. Load fills the copies, OnInitDialog binds the controls to them, and
 * Store writes the same five fields back. The lists offered by the combos come from small fill
 * functions that are handed over when a combo is bound.
 */
#include "settings_dialog/SettingPageOptimize.h"

#include "settings/Setting.h"
#include "settings_dialog/PageCombos.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <algorithm>

namespace fvt {

namespace {

// Megabytes: the round hundreds and the powers of two between them.
const DWORD kCacheSizes[] = {100, 128, 200, 256, 300, 400, 500, 512, 600, 700, 800, 900, 1000, 1024};

// Presents a SIZE as one number. A size of 120 by 80 reads as 120, and writing 120 makes it 120 by
// 120; reading alone leaves unequal sides as they are.
constexpr CSettingAccessor<CSystemSetting, LONG> kThumbnailSide{
    [](const CSystemSetting& system) { return std::max(system.ThumbnailSize.cx, system.ThumbnailSize.cy); },
    [](CSystemSetting& system, LONG side) { system.ThumbnailSize = SIZE{side, side}; }};

void FillThreadCounts(HWND combo)
{
    FillComboRange(combo, 1, 16, 1, 0);
}

void FillThumbnailSizes(HWND combo)
{
    // Steps of 20 up to 380, then steps of 50 from 400; the second range starts past the end of
    // the first, so no size is listed twice.
    FillComboRange(combo, 100, 380, 20, 0);
    FillComboRange(combo, 400, 600, 50, 0);
}

void FillCacheSizes(HWND combo)
{
    AddComboNumbers(combo, kCacheSizes);
}

void FillPreloadCounts(HWND combo)
{
    // Tens below 100, then hundreds up to 1000. The list itself does not offer -1.
    FillComboRange(combo, 0, 90, 10, 0);
    FillComboRange(combo, 100, 1000, 100, 0);
}

// Serves Load and Store alike, so a System field added to the page needs its line only here.
void CopyPageFields(const CSystemSetting& from, CSystemSetting& to)
{
    to.ThreadCount = from.ThreadCount;
    to.ThumbnailSize = from.ThumbnailSize;
    to.CacheSize = from.CacheSize;
    to.PreloadCount = from.PreloadCount;
}

}  // namespace

void CSettingPageOptimize::Load(const CSetting& setting)
{
    CopyPageFields(setting.System, m_system);
    // This field lives in another section, so it is carried separately from CopyPageFields, here
    // and in Store.
    m_mainFrame.TopMostOnFullscreen = setting.MainFrame.TopMostOnFullscreen;
}

void CSettingPageOptimize::Store(CSetting& setting)
{
    CopyPageFields(m_system, setting.System);
    setting.MainFrame.TopMostOnFullscreen = m_mainFrame.TopMostOnFullscreen;
}

// Typed numbers take the section's ranges: no pool of zero or thousands of
// threads, no thumbnail of zero pixels, no negative cache, and no load count
// below -1 (every image).
BOOL CSettingPageOptimize::OnInitDialog()
{
    BindFieldCombo<&CSystemSetting::ThreadCount>(m_threadCount, GetDlgItem(IDC_OPTIMIZE_THREAD_COUNT), &m_system,
                                                 &FillThreadCounts);
    // The accessor is not a plain field here, so it and the range of ThumbnailSize are passed
    // explicitly instead of through BindFieldCombo.
    BindNumberCombo(m_thumbnailSize, GetDlgItem(IDC_OPTIMIZE_THUMBNAIL_SIZE), &m_system, kThumbnailSide,
                    RangeOf<&CSystemSetting::ThumbnailSize>(), &FillThumbnailSizes);
    BindFieldCombo<&CSystemSetting::CacheSize>(m_cacheSize, GetDlgItem(IDC_OPTIMIZE_CACHE_SIZE), &m_system,
                                               &FillCacheSizes);
    BindFieldCombo<&CSystemSetting::PreloadCount>(m_preloadCount, GetDlgItem(IDC_OPTIMIZE_PRELOAD_COUNT), &m_system,
                                                  &FillPreloadCounts);
    m_topMostOnFullscreen.Bind(GetDlgItem(IDC_OPTIMIZE_TOPMOST_ON_FULLSCREEN), &m_mainFrame,
                               FieldAccessor<&CMainFrameSetting::TopMostOnFullscreen>());
    m_topMostOnFullscreen.ShowValue();
    return TRUE;
}

}  // namespace fvt
