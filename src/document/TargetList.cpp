/*
 * Works on whole lists of targets: selection, search, random order, loading progress, permitted
 * operations and data objects for transfer. The results of selecting, numbering and shuffling are
 * stored in the targets' own fields, and the order of the vector is never changed here. Pointers
 * in a list are generally dereferenced unchecked, so it must hold no null ones, whereas a target's
 * m_item may be empty and is tested.
 */
#include "document/TargetList.h"

#include "archive/FileItem.h"
#include "document/TargetTextureRange.h"
#include "foundation/ErrorGuard.h"
#include "imaging/ImgInfo.h"
#include "settings/GeneralSettings.h"
#include "shell/ShellDrag.h"
#include "shell/ShellFolder.h"
#include "shell/SimpleDataObject.h"

#include <algorithm>
#include <numeric>

namespace fvt {

namespace {

const UINT kErrNoSelection = 40015;
const UINT kErrNotAllowedMove = 53728;
const UINT kErrNotAllowedCopy = 53729;
const UINT kErrNotAllowedDelete = 53730;

// Animations count as loaded after this many passes at most.
const int kMaxLoadedLoops = 10;

// Our own copy of the classic runtime's generator: the runtime's rand may
// change with the runtime, and a stored seed must give the same order
// after a restart.
class CSortRandom
{
public:
    explicit CSortRandom(DWORD seed) : m_state(seed) {}

    unsigned Next()
    {
        // The 32-bit wrap is part of the sequence, so the state must stay unsigned and 32 bits
        // wide. Seed 1 gives state 2745024, and the first number is 41.
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & 0x7FFFu;
    }

private:
    UINT32 m_state;
};

bool IsSameName(const std::wstring& itemName, const std::wstring& name)
{
    const auto sameChar = [](wchar_t a, wchar_t b) {
        const auto slash = [](wchar_t c) { return c == L'\\' ? L'/' : c; };
        return slash(a) == slash(b);
    };
    return std::equal(itemName.begin(), itemName.end(), name.begin(), name.end(), sameChar);
}

bool IsLoaded(const CTarget& target)
{
    const CImgCacheSet& cache = target.m_imgCache;
    if (!cache.m_info)
        return false;
    // A held animation never plays: its first frame is all there is to load.
    const int loop = cache.m_info->m_loop;
    if (loop < 0 || cache.m_held)
        return cache.IsComplete();
    // An endless loop (0) or one above the limit needs a single pass: a loop of 3 needs 3 passes,
    // 10 needs 10, and 11 needs 1.
    const int passes = loop == 0 || loop > kMaxLoadedLoops ? 1 : loop;
    return cache.m_loop >= passes;
}

UINT NotAllowedMessage(SFGAOF operation)
{
    // Copy is the default, so CheckTargetsAllowed also gets a message for an operation it does not
    // support.
    switch (operation) {
    case SFGAO_CANMOVE:
        return kErrNotAllowedMove;
    case SFGAO_CANDELETE:
        return kErrNotAllowedDelete;
    default:
        return kErrNotAllowedCopy;
    }
}

// The leading :: picks the global function of the same name, which takes paths instead of targets.
void CreateDropFilesObject(const CTargets& targets, ATL::CComPtr<IDataObject>& object)
{
    CStringList paths;
    GetTargetPaths(targets, paths);
    ::CreateDropFilesObject(paths, object);
}

// All targets are taken to lie in the first one's folder, as one listing does.
void CreateShellDataObject(const CTargets& targets, ATL::CComPtr<IDataObject>& object)
{
    // Needs a list that is not empty; CreateTargetsDataObject tests that first.
    const std::shared_ptr<CFileItem>& first = targets.front()->m_item;
    ATL::CComPtr<IShellFolder> folder;
    BindToParentOrThrow(first ? first->GetIDList() : CItemIDListHandle(), folder, nullptr);
    std::vector<LPCITEMIDLIST> children;
    for (const CTargetPtr& target : targets) {
        // Targets without an item or a last ID are left out, so the object may name fewer children
        // than there are targets.
        if (target->m_item && target->m_item->GetIDList().GetLastItem())
            children.push_back(target->m_item->GetIDList().GetLastItem());
    }
    GetChildrenDataObjectOrThrow(folder, children, object);
}

// The drop effects a drag of the item may offer. An archive entry's list
// names the archive file, so its own attributes answer.
DWORD ItemDropEffects(const CFileItem& item)
{
    if (item.IsArchiveItem()) {
        // SFGAO_CANCOPY, _CANMOVE and _CANLINK have the DROPEFFECT values.
        SFGAOF mask = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        item.GetAttributes(mask);
        return mask;
    }
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    BindToParentOrThrow(item.GetIDList(), parent, &child);
    return GetItemDropEffects(parent, child);
}

}  // namespace

void ClearTargetSelection(const CTargets& targets)
{
    for (const CTargetPtr& target : targets)
        target->m_selectNo = -1;
}

void SelectAllTargets(const CTargets& targets)
{
    INT32 number = 0;
    for (const CTargetPtr& target : targets)
        target->m_selectNo = number++;
}

// Numbers follow the order of indices, not of the list: {5, 2} gives target 5 the number 0 and
// target 2 the number 1. An index out of range throws std::out_of_range after the old selection is
// already gone.
void SetTargetSelection(const CTargets& targets, const std::vector<size_t>& indices)
{
    ClearTargetSelection(targets);
    INT32 number = 0;
    for (const size_t index : indices)
        targets.at(index)->m_selectNo = number++;
}

// Closes gaps and puts the numbers in list order: 4, -1, 2 become 0, -1, 1.
void RenumberTargetSelection(const CTargets& targets)
{
    INT32 number = 0;
    for (const CTargetPtr& target : targets) {
        if (target->IsSelected())
            target->m_selectNo = number++;
    }
}

bool HasTargetSelection(const CTargets& targets)
{
    return std::any_of(targets.begin(), targets.end(), [](const CTargetPtr& t) { return t->IsSelected(); });
}

bool IsAllTargetsSelected(const CTargets& targets)
{
    // True for an empty list as well, so a caller that needs at least one selected target must
    // test for that itself.
    return std::all_of(targets.begin(), targets.end(), [](const CTargetPtr& t) { return t->IsSelected(); });
}

int FirstSelectedTarget(const CTargets& targets)
{
    const auto found =
        std::find_if(targets.begin(), targets.end(), [](const CTargetPtr& t) { return t->IsSelected(); });
    return found == targets.end() ? -1 : SizeToInt(static_cast<size_t>(found - targets.begin()));
}

int LastSelectedTarget(const CTargets& targets)
{
    const auto found =
        std::find_if(targets.rbegin(), targets.rend(), [](const CTargetPtr& t) { return t->IsSelected(); });
    // The distance to rend is the index plus one: with 5 targets and the last selected at index 2,
    // it is 3, and the result is 2.
    return found == targets.rend() ? -1 : SizeToInt(static_cast<size_t>(targets.rend() - found) - 1);
}

void GetSelectedTargets(const CTargets& targets, CTargets& selected)
{
    selected.clear();
    std::copy_if(targets.begin(), targets.end(), std::back_inserter(selected),
                 [](const CTargetPtr& t) { return t->IsSelected(); });
}

void GetSelectedTargetIndices(const CTargets& targets, std::vector<size_t>& indices)
{
    indices.clear();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i]->IsSelected())
            indices.push_back(i);
    }
}

CTargetPtr GetTargetAt(const CTargets& targets, int index, int* outIndex)
{
    // With outIndex given, a negative index is handed back through it and the first target stands
    // in: -1 yields target 0 and an outIndex of -1. Otherwise outIndex is left untouched, and a
    // negative index without it yields null.
    if (index < 0 && outIndex) {
        *outIndex = index;
        index = 0;
    }
    if (index < 0 || static_cast<size_t>(index) >= targets.size())
        return nullptr;
    return targets[static_cast<size_t>(index)];
}

// The first match in list order wins when several items share a name.
int FindTargetByName(const CTargets& targets, const std::wstring& name)
{
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::shared_ptr<CFileItem>& item = targets[i]->m_item;
        if (item && IsSameName(item->GetItemName(), name))
            return SizeToInt(i);
    }
    return -1;
}

int CountFolderTargets(const CTargets& targets)
{
    return SizeToInt(static_cast<size_t>(
        std::count_if(targets.begin(), targets.end(), [](const CTargetPtr& t) { return t->IsFolder(); })));
}

bool AllTargetsHaveInfo(const CTargets& targets)
{
    return std::all_of(targets.begin(), targets.end(), [](const CTargetPtr& t) { return t->HasInfo(); });
}

bool AnyTargetHasTextures(const CTargets& targets)
{
    return std::any_of(targets.begin(), targets.end(),
                       [](const CTargetPtr& t) { return t && t->HasTextures(); });
}

bool HasCutTarget(const CTargets& targets)
{
    return std::any_of(targets.begin(), targets.end(), [](const CTargetPtr& t) { return t->IsCut(); });
}

void SetTargetsCut(const CTargets& targets, bool cut)
{
    for (const CTargetPtr& target : targets)
        target->SetCut(cut);
}

// The stored positions go stale when the list is reordered or entries come or go; call this again
// afterwards.
void NumberTargets(const CTargets& targets)
{
    INT32 index = 0;
    for (const CTargetPtr& target : targets)
        target->m_listIndex = index++;
}

// A target that was never shuffled has key -1, so an empty or new list gives -1. The result plus
// one is the next unused key, fit to be passed as firstKey.
int MaxRandomKey(const CTargets& targets)
{
    int key = -1;
    for (const CTargetPtr& target : targets)
        key = std::max(key, static_cast<int>(target->m_randomKey));
    return key;
}

// Assigns the keys firstKey to firstKey plus the count less one, each exactly once. The same seed
// repeats an order only when the targets come in the same sequence.
void ShuffleTargetsWithSeed(const CTargets& targets, DWORD seed, size_t firstKey)
{
    CSortRandom random(seed);
    std::vector<size_t> keys(targets.size());
    std::iota(keys.begin(), keys.end(), firstKey);
    // Each key is swapped with one at or before its own place. Seed 1 with four targets and
    // firstKey 0 draws 41, 18467 and 6334, so j is 1, 2 and 2; only the last step swaps, giving
    // keys 0, 1, 3, 2.
    for (size_t i = 1; i < keys.size(); ++i) {
        const size_t j = random.Next() % (i + 1);
        if (j != i)
            std::swap(keys[i], keys[j]);
    }
    for (size_t p = 0; p < targets.size(); ++p)
        targets[p]->m_randomKey = static_cast<INT32>(keys[p]);
}

void ShuffleTargets(const CTargets& targets, bool renewSeed, size_t firstKey, CInitialPathSetting& initialPath)
{
    // Renewed before it is read below, so the seed kept in initialPath is the one that made this
    // order.
    if (renewSeed)
        initialPath.RenewRandomSortSeed();
    ShuffleTargetsWithSeed(targets, initialPath.RandomSortSeed, firstKey);
}

void ResetTargetTags(const CTargets& targets)
{
    for (const CTargetPtr& target : targets)
        target->RebuildTags();
}

bool AreVisibleTargetsLoaded(const CVisibleTargetRange* layout, const CTargets& targets)
{
    if (!layout)
        return false;
    // The last visible index is used as one past the end, and both ends are clamped to the list:
    // -2 to 12 over 10 targets checks 0 to 9. An empty range counts as loaded.
    const int first = std::max(0, layout->GetFirstVisibleIndex());
    const int last = std::min(SizeToInt(targets.size()), layout->GetLastVisibleIndex());
    for (int i = first; i < last; ++i) {
        if (!IsLoaded(*targets[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

void CheckTargetsAllowed(const CTargets& targets, SFGAOF operation)
{
    const UINT message = NotAllowedMessage(operation);
    // An operation other than these three throws even for an empty list.
    if (operation != SFGAO_CANCOPY && operation != SFGAO_CANMOVE && operation != SFGAO_CANDELETE)
        ThrowError(message);
    for (const CTargetPtr& target : targets) {
        if (!target->m_item)
            continue;
        // Set anew for each target, because GetAttributes changes the mask it is given.
        SFGAOF mask = operation;
        target->m_item->GetAttributes(mask);
        if ((mask & operation) == 0)
            ThrowError(message);
    }
}

void CombineTargetAttributes(const CTargets& targets, SFGAOF& mask)
{
    // Each target narrows the mask further, and the original request strips bits that were not
    // asked for. If no target has an item, the mask comes back unchanged, as if everything were
    // granted.
    const SFGAOF asked = mask;
    for (const CTargetPtr& target : targets) {
        if (!target->m_item)
            continue;
        target->m_item->GetAttributes(mask);
        mask &= asked;
    }
}

// Appends without clearing, unlike GetSelectedTargets, so pass an empty list to get these paths
// alone.
void GetTargetPaths(const CTargets& targets, CStringList& paths)
{
    for (const CTargetPtr& target : targets) {
        if (target->m_item)
            paths.push_back(target->m_item->GetName());
    }
}

void CreateTargetsDataObject(const CTargets& targets, ATL::CComPtr<IDataObject>& object)
{
    if (targets.empty())
        ThrowError(kErrNoSelection);
    // The first target decides for the whole list, so archive entries and shell items should not
    // be mixed. A first target without an item takes the shell branch.
    const std::shared_ptr<CFileItem>& first = targets.front()->m_item;
    if (first && first->IsArchiveItem())
        CreateDropFilesObject(targets, object);
    else
        CreateShellDataObject(targets, object);
}

void QueryListenerFlags(const CTargets& targets, DWORD& flags)
{
    for (const CTargetPtr& target : targets) {
        // Flags can only lose bits, so once none is left the remaining items need no costly shell
        // query. Copy and move (3) against an item that allows only copy (1) leaves 1.
        if (flags == DROPEFFECT_NONE)
            return;
        if (target->m_item)
            flags &= ItemDropEffects(*target->m_item);
    }
}

}  // namespace fvt
