#pragma once

#include "foundation/FileBuffer.h"
#include "imaging/GlobalMemory.h"
#include "shell/ItemIDList.h"

#include <windows.h>

#include <vector>

// The file lists of the clipboard and of drag and drop: CF_HDROP (a
// DROPFILES block) and "Shell IDList Array" (a CIDA block). Blocks are
// movable global memory. Blocks from other programs are read within their
// size; one whose offsets or lists leave the block is
// HRESULT_FROM_WIN32(ERROR_INVALID_DATA).

// From a text holding each path followed by a NUL and one more NUL (see
// MakeDoubleNullList). E_INVALIDARG for an empty text; 0x80070008 without
// memory, 0x800703E6 when the block cannot be locked.
HRESULT CreateDropFiles(CGlobalMemory& block, const std::wstring& paths);
// Throws IDS_FAILED_CREATE_HDROP for a failed result.
void CheckDropFilesResult(HRESULT hr);
// UTF-16 paths, or ANSI ones in the thread's code page when fWide is 0.
// The output is cleared first.
HRESULT DropFilesToPaths(HGLOBAL block, CStringList& paths);

// The desktop as parent and each absolute list whole as its item.
// E_INVALIDARG without lists.
HRESULT BuildIdaBlock(CGlobalMemory& block, const std::vector<CItemIDList>& lists);
// One absolute list per item: the parent combined with the item.
HRESULT ParseIdaBlock(HGLOBAL block, std::vector<CItemIDList>& lists);
// The file-system path of each item; E_FAIL at the first item without one,
// keeping the paths before it.
HRESULT IdaToPaths(HGLOBAL block, CStringList& paths);

// A CF_HDROP or CIDA block; TOwn 1 frees it, 0 only refers to a block owned
// elsewhere (clipboard data).
template <int TOwn>
class CDropFilesT : public CGlobalMemory
{
public:
    explicit CDropFilesT(HGLOBAL block = nullptr) { Attach(block); }
    ~CDropFilesT() override
    {
        if (!TOwn)
            Detach();
    }

    HRESULT GetPaths(CStringList& paths) const { return DropFilesToPaths(Get(), paths); }
};

template <int TOwn>
class CIdaT : public CGlobalMemory
{
public:
    explicit CIdaT(HGLOBAL block = nullptr) { Attach(block); }
    ~CIdaT() override
    {
        if (!TOwn)
            Detach();
    }

    HRESULT GetPaths(CStringList& paths) const { return IdaToPaths(Get(), paths); }
    HRESULT GetIDLists(std::vector<CItemIDList>& lists) const { return ParseIdaBlock(Get(), lists); }
};
