#pragma once

#include "settings/Accel.h"
#include "settings/SearchText.h"
#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The location opened at start-up and those of the side panel.
struct CInitialPathSetting
{
    CInitialPathSetting();
    CInitialPathSetting(const CInitialPathSetting&) = delete;
    // Everything but RandomSortSeed and SearchFilter: the running program's
    // random order and search filter survive the settings dialog.
    CInitialPathSetting& operator=(const CInitialPathSetting& other)
    {
        AssignFields(*this, other);
        return *this;
    }
    void Assign(const CInitialPathSetting& other) { *this = other; }

    // Path as a file-system path; a shell-location text ("::...") is
    // converted, which may throw.
    std::wstring GetStartPath() const;
    // A new seed from the tick count, also returned.
    DWORD RenewRandomSortSeed();

    bool Fixed = false;
    // The Pictures folder as a shell-location text ending in "/"; "/" when
    // there is none.
    std::wstring Path;
    std::wstring FolderViewPath;
    std::wstring FavoriteViewPath;
    int SideViewIndex = 0;
    fvt::SortType SortType = fvt::SortType::FNAME;
    DWORD RandomSortSeed;
    fvt::CSearchText SearchFilter{true, fvt::SearchTextFlags::ESCAPE_REGEX, std::wstring(), std::wstring()};

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Fixed", &CInitialPathSetting::Fixed),
                          Field(L"Path", &CInitialPathSetting::Path),
                          Field(L"FolderViewPath", &CInitialPathSetting::FolderViewPath),
                          Field(L"FavoriteViewPath", &CInitialPathSetting::FavoriteViewPath),
                          Field(L"SideViewIndex", &CInitialPathSetting::SideViewIndex),
                          Field(L"SortType", &CInitialPathSetting::SortType),
                          KeptOnAssign(Field(L"RandomSortSeed", &CInitialPathSetting::RandomSortSeed)),
                          KeptOnAssign(Field(L"SearchFilter", &CInitialPathSetting::SearchFilter))};
    }
};

// The main frame's window state and the user's shortcut keys.
struct CMainFrameSetting
{
    // Accels from the accelerator table IDR_DEFAULT_KEYS, named after the
    // published command names' templates when there are some.
    CMainFrameSetting();

    // Assignment copies the shortcut keys into records of its own, so a
    // working copy of the settings never edits the current ones.

    bool FullScreen = false;
    bool Maximized = false;
    RECT NormalBounds = {};
    bool IsMenuPinned = false;
    bool IsSidePinned = false;
    bool IsScrollPinned = false;
    bool IsPlayPinned = false;
    int SidePanelWidth = 280;
    int SearchCtrlWidth = 180;
    bool TopMost = false;
    bool TopMostOnFullscreen = false;
    CAccels Accels;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"FullScreen", &CMainFrameSetting::FullScreen),
                          Field(L"Maximized", &CMainFrameSetting::Maximized),
                          Field(L"NormalBounds", &CMainFrameSetting::NormalBounds),
                          Field(L"IsMenuPinned", &CMainFrameSetting::IsMenuPinned),
                          Field(L"IsSidePinned", &CMainFrameSetting::IsSidePinned),
                          Field(L"IsScrollPinned", &CMainFrameSetting::IsScrollPinned),
                          Field(L"IsPlayPinned", &CMainFrameSetting::IsPlayPinned),
                          Field(L"SidePanelWidth", &CMainFrameSetting::SidePanelWidth),
                          Field(L"SearchCtrlWidth", &CMainFrameSetting::SearchCtrlWidth),
                          Field(L"TopMost", &CMainFrameSetting::TopMost),
                          Field(L"TopMostOnFullscreen", &CMainFrameSetting::TopMostOnFullscreen),
                          Field(L"Accels", &CMainFrameSetting::Accels)};
    }
};

// Folders and resource limits.
struct CSystemSetting
{
    // The load pool and the view's worker count derive from it.
    static constexpr CSettingRange<int> kThreadCount{1, 64};
    // Thumbnails and placeholders are scaled against these sizes.
    static constexpr CSettingRange<LONG> kImageSize{1, 10000};
    // Megabytes; 0 keeps only the visible images.
    static constexpr CSettingRange<int> kCacheSize{0, 1 << 20};
    // Images whose information the preload dialog loads first; -1 (any
    // negative count) loads every image.
    static constexpr CSettingRange<int> kPreloadCount{-1, 100000};

    // The folders below the data folder; SpecialFnameFirst "^".
    CSystemSetting();
    void ClampToRanges() { ClampFields(*this); }

    std::wstring FavoritePath;
    std::wstring BookmarkPath;
    std::wstring DatabasePath;
    std::wstring SpecialFnameFirst;
    int ThreadCount = 2;
    // Megabytes.
    int CacheSize = 100;
    int PreloadCount = 12;
    SIZE ThumbnailSize = {320, 320};
    SIZE ErrImgSize = {400, 400};

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"FavoritePath", &CSystemSetting::FavoritePath),
                          Field(L"BookmarkPath", &CSystemSetting::BookmarkPath),
                          Since(MakeVersion(1, 0, 2, 0), Field(L"DatabasePath", &CSystemSetting::DatabasePath)),
                          Field(L"SpecialFnameFirst", &CSystemSetting::SpecialFnameFirst),
                          Field(L"ThreadCount", &CSystemSetting::ThreadCount, kThreadCount),
                          Field(L"CacheSize", &CSystemSetting::CacheSize, kCacheSize),
                          Field(L"PreloadCount", &CSystemSetting::PreloadCount, kPreloadCount),
                          Field(L"ThumbnailSize", &CSystemSetting::ThumbnailSize, kImageSize),
                          Field(L"ErrImgSize", &CSystemSetting::ErrImgSize, kImageSize)};
    }
};

// Assignment deep-copies the filters (fvt::CSearchTexts copies are deep).
struct CLoadSetting
{
    // The two title filters: images named "title...", then any image.
    CLoadSetting();

    DWORD Flags = 0;
    fvt::CSearchTexts TitleFilters;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"TitleFilters", &CLoadSetting::TitleFilters),
                          Since(MakeVersion(1, 0, 1, 0), FlagBits<fvt::LoadFlags>(L"Flags", &CLoadSetting::Flags))};
    }
};

struct CSearchSetting
{
    // RAW images and "not image formats", both unused.
    CSearchSetting();

    bool KeepText = false;
    // A name that a filter in use matches is not shown.
    fvt::CSearchTexts FileFilters;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"KeepText", &CSearchSetting::KeepText),
                          Field(L"FileFilters", &CSearchSetting::FileFilters)};
    }
};

// Clears target, then appends the items of source (shared again) that
// accept takes; an empty accept takes every item.
template <class TItem>
void CopyMatchingItems(std::vector<std::shared_ptr<TItem>>& target,
                       const std::vector<std::shared_ptr<TItem>>& source,
                       const std::function<bool(const TItem&)>& accept)
{
    target.clear();
    for (const std::shared_ptr<TItem>& item : source) {
        if (!accept || (item && accept(*item)))
            target.push_back(item);
    }
}
