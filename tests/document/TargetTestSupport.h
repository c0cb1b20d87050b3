#pragma once

#include "archive/FileItem.h"
#include "document/Target.h"
#include "document/TargetTextureRange.h"
#include "support/ThrownId.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace target_test {

fvt::CTargetPtr MakeTarget(std::shared_ptr<CFileItem> item);
// A real file (or folder) below the folder, listed as its shell item with
// its name as item name.
std::shared_ptr<CFileItem> MakeShellItem(const std::filesystem::path& folder, const std::wstring& name,
                                         bool isFolder = false);
// An entry of the archive whose list is given (may be null).
std::shared_ptr<CArchiveItem> MakeArchiveItem(const std::wstring& entryPath,
                                              const CItemIDList& archive = CItemIDList());
// The item names in list order ("" for a target without item).
std::vector<std::wstring> NamesOf(const fvt::CTargets& targets);

using fvt_test::ThrownId;

// A view whose visible targets are [first, last].
class CRange : public fvt::CVisibleTargetRange
{
public:
    CRange(int first, int last) : m_first(first), m_last(last) {}
    int GetFirstVisibleIndex() const override { return m_first; }
    int GetLastVisibleIndex() const override { return m_last; }

private:
    int m_first;
    int m_last;
};

}  // namespace target_test
