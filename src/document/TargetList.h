#pragma once

#include "atl/AtlComPtr.h"
#include "document/Target.h"
#include "foundation/FileBuffer.h"

#include <objidl.h>
#include <shobjidl.h>
#include <windows.h>

#include <string>
#include <vector>

struct CInitialPathSetting;

namespace fvt {

class CVisibleTargetRange;

// Operations on a list of targets. A target is selected when its selection
// number is 0 or more. The entries must not be null unless a function says
// otherwise.

void ClearTargetSelection(const CTargets& targets);
// Numbers 0 .. n-1 in list order.
void SelectAllTargets(const CTargets& targets);
// Clears the selection, then the target at indices[j] gets number j. An
// index outside the list throws std::out_of_range (targets before it keep
// their new numbers).
void SetTargetSelection(const CTargets& targets, const std::vector<size_t>& indices);
// Selected targets renumbered 0, 1, 2, ... in list order.
void RenumberTargetSelection(const CTargets& targets);
bool HasTargetSelection(const CTargets& targets);
// True for an empty list.
bool IsAllTargetsSelected(const CTargets& targets);
// -1 when none is selected.
int FirstSelectedTarget(const CTargets& targets);
int LastSelectedTarget(const CTargets& targets);
// The output is emptied first; list order.
void GetSelectedTargets(const CTargets& targets, CTargets& selected);
void GetSelectedTargetIndices(const CTargets& targets, std::vector<size_t>& indices);

// A negative index with outIndex given is stored there and read as 0; a
// negative index without it, or one at or past the end, gives null.
CTargetPtr GetTargetAt(const CTargets& targets, int index, int* outIndex);
// The first target whose item's name equals name, "\" and "/" counting as
// equal (case matters); -1 when none.
int FindTargetByName(const CTargets& targets, const std::wstring& name);

int CountFolderTargets(const CTargets& targets);
bool AllTargetsHaveInfo(const CTargets& targets);
// Null entries are skipped.
bool AnyTargetHasTextures(const CTargets& targets);
bool HasCutTarget(const CTargets& targets);
void SetTargetsCut(const CTargets& targets, bool cut);
// List index = position.
void NumberTargets(const CTargets& targets);
// -1 for an empty list.
int MaxRandomKey(const CTargets& targets);

// Gives the targets the random keys firstKey .. firstKey+n-1 in the order
// our own copy of the classic runtime generator makes from seed, so that a
// stored seed gives the same order after a restart.
void ShuffleTargetsWithSeed(const CTargets& targets, DWORD seed, size_t firstKey);
// The same with the seed stored in the settings; with renewSeed a new seed
// is stored there first.
void ShuffleTargets(const CTargets& targets, bool renewSeed, size_t firstKey, CInitialPathSetting& initialPath);

// Rebuilds every target's tags (after display settings changed).
void ResetTargetTags(const CTargets& targets);
// Whether every target the layout shows has its information, and its
// frames (a still image) or enough passes of its animation. False without
// a layout.
bool AreVisibleTargetsLoaded(const CVisibleTargetRange* layout, const CTargets& targets);

// operation: SFGAO_CANCOPY, SFGAO_CANMOVE or SFGAO_CANDELETE. Throws
// IDS_ITEM_NOT_ALLOWED_COPY, IDS_ITEM_NOT_ALLOWED_MOVE or
// IDS_ITEM_NOT_ALLOWED_DELETE at the first item that does not grant it (any
// other operation: IDS_ITEM_NOT_ALLOWED_COPY).
void CheckTargetsAllowed(const CTargets& targets, SFGAOF operation);
// Narrows the mask to the asked bits every item grants.
void CombineTargetAttributes(const CTargets& targets, SFGAOF& mask);
// Appends each item's full path.
void GetTargetPaths(const CTargets& targets, CStringList& paths);
// The clipboard and drag data of the targets: CF_HDROP for archive entries,
// else the shell's own data object of the first target's folder. Throws
// IDS_NO_SELECTION for an empty list, else the shell's errors.
void CreateTargetsDataObject(const CTargets& targets, ATL::CComPtr<IDataObject>& object);
// Narrows flags (DROPEFFECT_ bits) to the effects every target's item allows
// to a drag; an archive entry is never moved. Throws the shell's errors.
void QueryListenerFlags(const CTargets& targets, DWORD& flags);

}  // namespace fvt
