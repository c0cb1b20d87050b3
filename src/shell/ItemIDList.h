#pragma once

#include <windows.h>
#include <shlobj.h>

#include <iosfwd>
#include <string>

class CItemIDList;

// A borrowed view of an item identifier list (may be null). It never frees
// the block and must not outlive it.
class CItemIDListHandle
{
public:
    CItemIDListHandle(LPCITEMIDLIST pidl = nullptr) noexcept : m_pidl(const_cast<LPITEMIDLIST>(pidl)) {}
    CItemIDListHandle(const CItemIDListHandle&) noexcept = default;
    CItemIDListHandle& operator=(const CItemIDListHandle&) noexcept = default;
    virtual ~CItemIDListHandle() = default;

    LPITEMIDLIST Get() const noexcept { return m_pidl; }
    operator LPITEMIDLIST() const noexcept { return m_pidl; }

    bool IsNull() const noexcept { return m_pidl == nullptr; }
    // The desktop: a list of the terminator alone.
    bool IsEmpty() const noexcept { return m_pidl && m_pidl->mkid.cb == 0; }
    bool IsSingleItem() const noexcept;
    // The record after the first item; null for a null or empty list.
    LPITEMIDLIST NextItem() const noexcept;

    UINT GetItemCount() const noexcept;
    // Points into this list; null for a null or empty list.
    LPITEMIDLIST GetLastItem() const noexcept;
    // Bytes including the terminator; 0 for null.
    size_t GetSize() const noexcept;
    // Bytes of every item but the last, without terminator.
    size_t GetParentSize() const noexcept;

    // The first item alone (an empty list for an empty list, null for null).
    CItemIDList CloneFirstItem() const;
    // Every item but the last; null for fewer than two items.
    CItemIDList CopyParent() const;

    // Whether the first items of both lists name the same item.
    bool IsSameItem(const CItemIDListHandle& other) const;
    // Keeps the one-item clones it had to make (if any) for further use.
    bool IsSameItem(const CItemIDListHandle& other, CItemIDList& firstClone, CItemIDList& secondClone) const;
    // This list is an ancestor of, or equal to, the other.
    bool IsPrefixOf(const CItemIDListHandle& other) const;
    // The part of this list below the ancestor (empty when equal), or null
    // when the ancestor is not a prefix of this list.
    CItemIDList GetRelative(const CItemIDListHandle& ancestor) const;

    // Each item's byte count in parentheses, ending with "(0)".
    std::wstring FormatCounts() const;
    // Every item as hexadecimal bytes, items separated by "/".
    std::wstring FormatHex() const;

protected:
    LPITEMIDLIST m_pidl;
};

bool IsSameItem(const CItemIDListHandle& a, const CItemIDListHandle& b);

// Owns one list block, allocated with the COM task allocator so that it can
// be exchanged with the shell.
class CItemIDList : public CItemIDListHandle
{
public:
    CItemIDList() noexcept = default;
    // Adopts the block (no copy).
    explicit CItemIDList(LPITEMIDLIST adopted) noexcept : CItemIDListHandle(adopted) {}
    CItemIDList(const CItemIDList& other) : CItemIDListHandle() { Assign(other); }
    CItemIDList(CItemIDList&& other) noexcept : CItemIDListHandle(other.Detach()) {}
    ~CItemIDList() override { Free(); }

    CItemIDList& operator=(const CItemIDList& other)
    {
        Assign(other);
        return *this;
    }
    CItemIDList& operator=(CItemIDList&& other) noexcept
    {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }
    // Copies the viewed block.
    CItemIDList& operator=(LPCITEMIDLIST other)
    {
        Assign(other);
        return *this;
    }

    void Attach(LPITEMIDLIST adopted) noexcept;
    LPITEMIDLIST Detach() noexcept;
    void Free() noexcept;
    // A new zero-filled block of n bytes.
    void Allocate(size_t bytes);
    void SetEmpty();

    void Assign(const CItemIDListHandle& other);
    // A copy of the first n bytes of the other list plus a terminator.
    void AssignBytes(const CItemIDListHandle& other, size_t bytes);
    // This list followed by the other; null only when both are null.
    CItemIDList Combine(const CItemIDListHandle& other) const;
    void Append(const CItemIDListHandle& other);
    // Shortens the held list in place and returns the removed item. On an
    // empty list the object gives up its block and returns it.
    CItemIDList PopLastItem();

    // Lists from the namespace; the special-folder forms are called on an
    // object that holds nothing.
    HRESULT FromSpecialFolder(int csidl, bool resolve = false);
    void FromSpecialFolderOrThrow(int csidl, bool resolve = false);
    void SetDesktop();
    void SetRecycleBin() { FromSpecialFolderOrThrow(CSIDL_BITBUCKET); }
    void SetComputer() { FromSpecialFolderOrThrow(CSIDL_DRIVES); }
    // Parses with the desktop folder; null when parsing fails.
    HRESULT ParseDisplayName(const std::wstring& text, ULONG* attributes = nullptr);
    void ParseDisplayNameOrThrow(const std::wstring& text, ULONG* attributes = nullptr);
};

// Diagnostics: each item as its in-folder display name, separated by "/".
std::wostream& operator<<(std::wostream& out, const CItemIDListHandle& list);
