#include "document/TargetSort.h"

#include "archive/FileItem.h"
#include "foundation/ErrorGuard.h"
#include "imaging/ImgInfo.h"
#include "shell/ItemIDSort.h"
#include "shell/ShellFolder.h"

#include <algorithm>
#include <functional>

namespace fvt {

namespace {

using CTargetKey = ::CComparer<const CTargetPtr&>;
using CTargetKeyFunction = int (*)(const CTargetPtr&, const CTargetPtr&);

// Targets without an item compare as an empty item: no folder, no time, no
// size, no name.
const CFileItem& ItemOf(const CTargetPtr& target)
{
    static const CFileItem empty;
    return target && target->m_item ? *target->m_item : empty;
}

template <class T>
int CompareValues(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

int CompareFolders(const CTargetPtr& left, const CTargetPtr& right)
{
    // Folders go first.
    return CompareValues(!ItemOf(left).IsFolder(), !ItemOf(right).IsFolder());
}

int CompareTimes(const CTargetPtr& left, const CTargetPtr& right)
{
    return ::CompareFileTime(&ItemOf(left).GetTime(), &ItemOf(right).GetTime());
}

int CompareSizes(const CTargetPtr& left, const CTargetPtr& right)
{
    return CompareValues(static_cast<UINT64>(ItemOf(left).GetSize()), static_cast<UINT64>(ItemOf(right).GetSize()));
}

// A target whose information is missing (a failed or unfinished load)
// counts as 0 by 0 rather than being read through a null record.
const CImgInfo* InfoOf(const CTargetPtr& target)
{
    return target ? target->m_imgCache.m_info.get() : nullptr;
}

double AreaOf(const CTargetPtr& target)
{
    const CImgInfo* info = InfoOf(target);
    return info ? static_cast<double>(info->m_width) * static_cast<double>(info->m_height) : 0.0;
}

double RatioOf(const CTargetPtr& target)
{
    const CImgInfo* info = InfoOf(target);
    return info && info->m_height != 0 ? static_cast<double>(info->m_width) / info->m_height : 0.0;
}

int CompareAreas(const CTargetPtr& left, const CTargetPtr& right)
{
    return CompareValues(AreaOf(left), AreaOf(right));
}

int CompareRatios(const CTargetPtr& left, const CTargetPtr& right)
{
    return CompareValues(RatioOf(left), RatioOf(right));
}

int CompareRandomKeys(const CTargetPtr& left, const CTargetPtr& right)
{
    const INT32 noKey = -1;
    return CompareValues(left ? left->m_randomKey : noKey, right ? right->m_randomKey : noKey);
}

// Plain items (which a listing of one archive does not hold) go before the
// entries, so that the order stays consistent whatever the list mixes.
int CompareArchiveEntries(const CTargetPtr& left, const CTargetPtr& right)
{
    const auto* a = dynamic_cast<const CArchiveItem*>(&ItemOf(left));
    const auto* b = dynamic_cast<const CArchiveItem*>(&ItemOf(right));
    if (!a || !b)
        return CompareValues(a != nullptr, b != nullptr);
    return CompareValues(a->CompareEntry(*b), 0);
}

std::shared_ptr<const CTargetKey> MakeKey(CTargetKeyFunction function)
{
    return std::make_shared<CSimpleComparer<const CTargetPtr&>>(function);
}

std::shared_ptr<const CTargetKey> MakeNameKey(const CTargetPtr& first)
{
    if (ItemOf(first).IsArchiveItem())
        return MakeKey(CompareArchiveEntries);
    return std::make_shared<CShellComparer>(first);
}

// The keys of the types 2 to 9, two types (plain and reversed) each.
const CTargetKeyFunction kTypeKeys[] = {CompareTimes, CompareSizes, CompareAreas, CompareRatios};

}  // namespace

CShellComparer::CShellComparer(const CTargetPtr& first)
{
    const CItemIDListHandle list = ItemOf(first).GetIDList();
    if (list.IsNull() || list.IsEmpty())
        GetDesktopFolderOrThrow(m_folder);
    else
        BindToParentOrThrow(list, m_folder, nullptr);
}

// A pair the shell cannot compare is ordered by its bytes: answering "left
// first" both ways would break the sort's order.
int CShellComparer::Compare(const CTargetPtr& left, const CTargetPtr& right) const
{
    const CItemIDListHandle a(ItemOf(left).GetIDList().GetLastItem());
    const CItemIDListHandle b(ItemOf(right).GetIDList().GetLastItem());
    return CompareItemIDsOrdered(m_folder, a, b);
}

CComparer::CComparer(const CTargets& targets, SortType sortType)
{
    if (targets.empty())
        return;
    AddKey(MakeKey(CompareFolders), false);
    const DWORD type = static_cast<DWORD>(sortType);
    if (sortType == SortType::RANDOM) {
        AddKey(MakeKey(CompareRandomKeys), false);
        return;
    }
    if (type > static_cast<DWORD>(SortType::RANDOM))
        return;
    const bool reverse = (type & 1) != 0;
    if (type < static_cast<DWORD>(SortType::UPDATE_TIME)) {
        AddKey(MakeNameKey(targets.front()), reverse);
        return;
    }
    AddKey(MakeKey(kTypeKeys[(type - static_cast<DWORD>(SortType::UPDATE_TIME)) / 2]), reverse);
    AddKey(MakeNameKey(targets.front()), false);
}

void SortTargets(CTargets& targets, SortType sortType, const CTerminable* canceller)
{
    CComparer comparer(targets, sortType);
    comparer.SetParent(canceller);
    // A list in order stays as the stable sort would leave it: the view sorts
    // again what the listing gave it in name order, a second for 100,000
    // entries.
    if (std::is_sorted(targets.begin(), targets.end(), std::cref(comparer)))
        return;
    // Sorted in a copy: a cancel thrown from inside the sort may leave
    // moved-from entries behind, and the list must stay complete. The merge
    // sort never leaves its range even should the shell's order not be
    // transitive.
    CTargets sorted(targets);
    std::stable_sort(sorted.begin(), sorted.end(), std::cref(comparer));
    targets.swap(sorted);
}

int FindTargetIndex(const CTargets& targets, SortType sortType, const CTargetPtr& target, const int* offset)
{
    if (!target || targets.empty())
        return 0;
    const CComparer comparer(targets, sortType);
    const auto found = std::lower_bound(targets.begin(), targets.end(), target, std::cref(comparer));
    if (found == targets.end())
        return SizeToInt(targets.size() - 1);
    const int index = SizeToInt(static_cast<size_t>(found - targets.begin()));
    return offset ? index + *offset : index;
}

}  // namespace fvt
