/*
 * Converts between lists of paths or item identifiers and the two kinds of global memory block
 * that carry them between programs. The writers work out the exact block size first, get the block
 * zeroed and locked through AllocLocked, and fill it in place. The readers lock the block with
 * CLockedBlock, whose recorded size bounds the reads, and copy what they find before the lock
 * goes. IdaToPaths sits on top of ParseIdaBlock and turns the combined lists into file-system
 * paths.
 */
#include "shell/DropFormats.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace {

const HRESULT kNoMemory = HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
const HRESULT kNoAccess = HRESULT_FROM_WIN32(ERROR_NOACCESS);
const HRESULT kInvalidData = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

// A zero-filled movable block, locked for writing.
HRESULT AllocLocked(CGlobalMemory& block, size_t bytes, CGlobalLocker& locker, BYTE*& data)
{
    if (!block.Alloc(bytes, GMEM_MOVEABLE | GMEM_ZEROINIT))
        return kNoMemory;
    data = static_cast<BYTE*>(locker.Lock(block.Get()));
    // A failed lock frees the new block at once, so the caller's holder is left without a
    // half-made one. On success the caller's locker has to outlive the use of the returned
    // pointer.
    if (!data) {
        block.Free();
        return kNoAccess;
    }
    return S_OK;
}

// A locked block and its size, for reading.
class CLockedBlock
{
public:
    explicit CLockedBlock(HGLOBAL block) : m_data(static_cast<const BYTE*>(m_locker.Lock(block)))
    {
        m_size = m_data ? ::GlobalSize(block) : 0;
    }

    const BYTE* Data() const { return m_data; }
    size_t Size() const { return m_size; }

    bool Read(size_t offset, void* out, size_t count) const
    {
        // Subtracting after the first test avoids a wrapping offset + count: with size 10 and
        // offset 8, a count of 2 passes and 3 fails.
        if (offset > m_size || count > m_size - offset)
            return false;
        std::memcpy(out, m_data + offset, count);
        return true;
    }

private:
    // Declared before m_data because the initializer of m_data locks through it.
    CGlobalLocker m_locker;
    const BYTE* m_data;
    size_t m_size = 0;
};

// The NUL-separated strings from offset to the block's end; a missing final
// terminator is supplied, so a foreign block is never read past its end.
template <class TChar>
std::basic_string<TChar> TerminatedTail(const CLockedBlock& block, size_t offset)
{
    std::basic_string<TChar> tail;
    if (offset < block.Size()) {
        // The division drops an incomplete last character: 7 bytes of UTF-16 give 3 characters.
        tail.resize((block.Size() - offset) / sizeof(TChar));
        std::memcpy(tail.data(), block.Data() + offset, tail.size() * sizeof(TChar));
    }
    // One NUL ends an unterminated last string and the second ends the list, so parsing stops even
    // when the offset lay past the block and nothing was copied.
    tail.append(2, TChar());
    return tail;
}

// The byte count of the identifier list at offset, its terminator
// included; 0 when it does not end inside the block.
size_t ListSizeAt(const CLockedBlock& block, size_t offset)
{
    // Items of 20 and 30 bytes at offset 100 put the terminator at 150, and the result is 150 + 2
    // - 100 = 52.
    for (size_t at = offset;;) {
        USHORT count = 0;
        if (!block.Read(at, &count, sizeof(count)))
            return 0;
        if (count == 0)
            return at + sizeof(count) - offset;
        // A count covers its own two bytes, so 1 is malformed. Refusing it also means that each
        // step moves at least two bytes on.
        if (count < sizeof(count))
            return 0;
        at += count;
    }
}

// The list at offset, copied; false when it leaves the block.
bool CopyListAt(const CLockedBlock& block, UINT offset, CItemIDList& list)
{
    const size_t size = ListSizeAt(block, offset);
    if (size == 0)
        return false;
    // AssignBytes supplies a terminator of its own, so the one in the block is left out of the
    // size.
    list.AssignBytes(CItemIDListHandle(reinterpret_cast<LPCITEMIDLIST>(block.Data() + offset)),
                     size - sizeof(USHORT));
    return true;
}

}  // namespace

HRESULT CreateDropFiles(CGlobalMemory& block, const std::wstring& paths)
{
    if (paths.empty())
        return E_INVALIDARG;
    CGlobalLocker locker;
    BYTE* data = nullptr;
    // size() counts the NULs embedded in the text, the closing ones included, so no room is added
    // for them.
    const HRESULT hr = AllocLocked(block, sizeof(DROPFILES) + paths.size() * sizeof(wchar_t), locker, data);
    if (FAILED(hr))
        return hr;
    auto* header = reinterpret_cast<DROPFILES*>(data);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(data + sizeof(DROPFILES), paths.data(), paths.size() * sizeof(wchar_t));
    return S_OK;
}

void CheckDropFilesResult(HRESULT hr)
{
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_HDROP, hr);
}

HRESULT DropFilesToPaths(HGLOBAL block, CStringList& paths)
{
    paths.clear();
    const CLockedBlock locked(block);
    if (!locked.Data())
        return kNoAccess;
    DROPFILES header{};
    if (!locked.Read(0, &header, sizeof(header)))
        return kInvalidData;
    if (header.fWide)
        ParseMultiStringW(paths, TerminatedTail<wchar_t>(locked, header.pFiles).c_str());
    else
        ParseMultiStringA(paths, TerminatedTail<char>(locked, header.pFiles).c_str());
    return S_OK;
}

HRESULT BuildIdaBlock(CGlobalMemory& block, const std::vector<CItemIDList>& lists)
{
    if (lists.empty())
        return E_INVALIDARG;
    const size_t count = lists.size();
    // cidl, the N + 1 offsets, then the desktop's empty list.
    const size_t parentOffset = sizeof(UINT) * (count + 2);
    // Two lists of 22 and 30 bytes: the parent's empty list lies at 16, the lists at 18 and 40,
    // and the total is 70.
    size_t total = parentOffset + sizeof(USHORT);
    for (const CItemIDList& list : lists)
        total += list.GetSize();
    CGlobalLocker locker;
    BYTE* data = nullptr;
    const HRESULT hr = AllocLocked(block, total, locker, data);
    if (FAILED(hr))
        return hr;
    auto* offsets = reinterpret_cast<UINT*>(data);
    offsets[0] = CheckedSizeToUint(count);
    offsets[1] = CheckedSizeToUint(parentOffset);
    size_t at = parentOffset + sizeof(USHORT);
    for (size_t i = 0; i < count; ++i) {
        offsets[i + 2] = CheckedSizeToUint(at);
        std::memcpy(data + at, lists[i].Get(), lists[i].GetSize());
        at += lists[i].GetSize();
    }
    return S_OK;
}

HRESULT ParseIdaBlock(HGLOBAL block, std::vector<CItemIDList>& lists)
{
    lists.clear();
    const CLockedBlock locked(block);
    if (!locked.Data())
        return kNoAccess;
    UINT count = 0;
    // Bounding the count by the block size comes before the vector is sized, so a wild count
    // cannot request a huge allocation.
    if (!locked.Read(0, &count, sizeof(count)) || count > locked.Size() / sizeof(UINT))
        return kInvalidData;
    // Index 0 is the parent's offset; the items follow from 1.
    std::vector<UINT> offsets(static_cast<size_t>(count) + 1);
    if (!locked.Read(sizeof(UINT), offsets.data(), offsets.size() * sizeof(UINT)))
        return kInvalidData;
    CItemIDList parent;
    if (!CopyListAt(locked, offsets[0], parent))
        return kInvalidData;
    for (size_t i = 1; i < offsets.size(); ++i) {
        CItemIDList item;
        if (!CopyListAt(locked, offsets[i], item))
            return kInvalidData;
        lists.push_back(parent.Combine(item));
    }
    return S_OK;
}

HRESULT IdaToPaths(HGLOBAL block, CStringList& paths)
{
    paths.clear();
    std::vector<CItemIDList> lists;
    const HRESULT hr = ParseIdaBlock(block, lists);
    if (FAILED(hr))
        return hr;
    for (const CItemIDList& list : lists) {
        std::wstring path;
        if (FAILED(GetPathFromIDList(list, path)))
            return E_FAIL;
        paths.push_back(path);
    }
    return S_OK;
}
