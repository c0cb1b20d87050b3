/*
 * Builds the targets and items that tests start from, and reads item names back for comparison.
 * Shell items need a real file or folder on disk, while archive items are put together from the
 * given values alone.
 */
#include "TargetTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace target_test {

fvt::CTargetPtr MakeTarget(std::shared_ptr<CFileItem> item)
{
    auto target = std::make_shared<fvt::CTarget>();
    target->m_item = std::move(item);
    return target;
}

std::shared_ptr<CFileItem> MakeShellItem(const std::filesystem::path& folder, const std::wstring& name,
                                         bool isFolder)
{
    const std::filesystem::path path = folder / name;
    if (isFolder)
        std::filesystem::create_directories(path);
    else
        std::ofstream(path, std::ios::binary) << "x";
    auto item = std::make_shared<CFileItem>();
    CItemIDList list;
    // A failed parse fails the test but does not stop it, so the item is still returned.
    EXPECT_EQ(S_OK, list.ParseDisplayName(path.wstring())) << path.wstring();
    item->SetIDList(std::move(list));
    item->SetName(name);
    item->SetFolder(isFolder);
    return item;
}

std::shared_ptr<CArchiveItem> MakeArchiveItem(const std::wstring& entryPath, const CItemIDList& archive)
{
    auto item = std::make_shared<CArchiveItem>();
    item->SetIDList(archive);
    item->SetEntryPath(entryPath);
    // The name is the whole entry path, including any folders in it.
    item->SetName(entryPath);
    return item;
}

std::vector<std::wstring> NamesOf(const fvt::CTargets& targets)
{
    std::vector<std::wstring> names;
    for (const fvt::CTargetPtr& target : targets)
        names.push_back(target->m_item ? target->m_item->GetItemName() : std::wstring());
    return names;
}

}  // namespace target_test
