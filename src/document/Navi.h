#pragma once

#include "foundation/Exception.h"
#include "settings/SearchText.h"
#include "settings/SettingEnums.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <string>

class CSetting;

namespace fvt {

class CNavi;
using CNaviPtr = std::shared_ptr<CNavi>;

// What a navigation record needs of the main view: the record it shows and
// its current target. The view implements it and registers itself with
// SetNaviView while it exists; user-interface thread only.
class CNaviView
{
public:
    // Null when the view shows nothing.
    virtual CNaviPtr GetCurrentNavi() const = 0;
    // The name of the current target's item; empty when there is none.
    virtual std::wstring GetCurrentItemName() const = 0;

protected:
    ~CNaviView() = default;
};

// Null unregisters. The view registered now, or null.
void SetNaviView(CNaviView* view);
CNaviView* GetNaviView();

// What to open and how to show it: a folder, archive or shell location, the
// item to bring into view, how many folders to step from there, the side
// panel's tree, the sort type and an optional search filter.
class CNavi
{
public:
    // Copies every field; the filter is shared.
    void Assign(const CNavi& other) { *this = other; }

    // Assigns the folder and the item; the folder is normalised.
    void Set(const std::wstring& path, const std::wstring& itemName);
    // Splits a full text into folder and item: at the last separator whose
    // prefix is an existing location with a file-system path (an archive
    // file, a folder), else at the last separator.
    void SplitPath(const std::wstring& text);

    // The sort needs every image's size first.
    bool NeedsImageInfo() const;

    // The folder parsed; null on failure unless rethrow.
    CItemIDList ToItemIDList(bool rethrow) const;
    // Folder and item joined with the folder's own separator.
    std::wstring JoinPath() const;
    // JoinPath as a file-system path (ToFileSystemPath).
    std::wstring GetNormalizedPath(bool rethrow) const;

    // A copy of the view's current record (null when there is none); the
    // item is the current target's unless clearItem.
    static CNaviPtr GetCurrent(bool clearItem);
    // The current record with its item; its filter only when the Search
    // setting KeepText is on. Without a view record, a new one from the
    // InitialPath settings.
    static CNaviPtr GetFocusedNavi(const CSetting& setting);

    // The same place (IsSameLocation: a path and the shell text of the same
    // folder, or another case, are one place) and the other five fields
    // equal; the filters are the same object.
    bool operator==(const CNavi& other) const;

    std::wstring m_path;
    std::wstring m_itemName;
    int m_skips = 0;
    int m_sideViewIndex = 0;
    SortType m_sortType = SortType::FNAME;
    CSearchTextPtr m_searchFilter;
};

// Appends "\" to a bare drive ("C:"), keeps a drive root, else drops one
// trailing separator.
void NormalizeFolderPath(std::wstring& path);

// A text not beginning with "::" as it is; a shell path converted. Empty on
// failure unless rethrow.
std::wstring ToFileSystemPath(const std::wstring& text, bool rethrow);

// Trims text to its nearest existing ancestor; when something was cut, err
// receives IDS_FILE_NOT_FOUND_OPEN_ANCESTOR with the text asked for and the
// trimmed text, and the answer is true.
bool CheckPathMissing(std::wstring& text, CSimpleErr& err);

}  // namespace fvt
