#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/SharedBlocks.h"
#include "foundation/Terminable.h"
#include "shell/ItemIDList.h"

#include <objidl.h>
#include <shobjidl.h>
#include <windows.h>

#include <memory>
#include <string>

class CArchiverFactory;

// One entry an archiver lists: a file or folder of a shell folder, or an
// entry reached through a shortcut. It carries what reopens its bytes later
// without the archiver that listed it. Filled once by that archiver, then
// shared read-only between threads.
class CFileItem
{
public:
    CFileItem() = default;
    CFileItem(const CFileItem&) = default;
    CFileItem& operator=(const CFileItem&) = default;
    virtual ~CFileItem() = default;

    virtual bool IsArchiveItem() const { return false; }
    // Before (< 0), same (0) or after (> 0); -2 when the shell cannot
    // compare. A plain item is before every archive entry, from either side.
    virtual int Compare(const CFileItem& other) const;
    // The memory limit is the largest file read whole into memory (0:
    // never); the canceller (may be null) is asked before every step.
    virtual void OpenStream(ATL::CComPtr<IStream>& stream, ULONGLONG memoryLimit, const CTerminable* canceller) const;
    // In: the attribute bits asked for; out: those that hold.
    virtual void GetAttributes(SFGAOF& mask) const;
    // The full file-system path (IDS_FAILED_GET_PATH_FROM_ID_LIST when the
    // list has none).
    virtual std::wstring GetName() const;
    // The path to show and work with, a shortcut's target followed.
    virtual std::wstring GetPath() const;
    // The file-system path, or a shortcut's target; subPath receives the
    // part of the target inside an archive ("/"-separated) and is left as it
    // was otherwise.
    std::wstring ResolvePath(std::wstring& subPath) const;

    void SetFactory(std::shared_ptr<CArchiverFactory> factory) { m_factory = std::move(factory); }
    void SetLinkFactory(std::shared_ptr<CArchiverFactory> factory);
    // A new list forgets the file-system path set for the old one.
    void SetIDList(const CItemIDListHandle& list);
    void SetIDList(CItemIDList&& list);
    // One list shared by many items: the entries of one archive.
    void SetIDList(std::shared_ptr<const CItemIDList> list);
    // A plain file's path as its folder's listing knew it, so that opening
    // the file need not ask the shell: under Wine the shell looks for a
    // "desktop.ini" in every folder of the path, reading the whole folder
    // each time, which made every load cost in proportion to the folder.
    void SetFileSystemPath(std::wstring path);
    void SetName(std::wstring name) { m_name = std::move(name); }
    void SetDisplayName(std::wstring name);
    void SetFolder(bool folder);
    void SetSize(INT64 size) { m_size = size; }
    void SetTime(const FILETIME& time) { m_time = time; }

    const std::shared_ptr<CArchiverFactory>& GetFactory() const { return m_factory; }
    const std::shared_ptr<CArchiverFactory>& GetLinkFactory() const { return GetShellFields().linkFactory; }
    // A null list when none was set.
    const CItemIDList& GetIDList() const;
    // The parsing name in its folder; an archive entry's path.
    const std::wstring& GetItemName() const { return m_name; }
    const std::wstring& GetDisplayName() const { return GetShellFields().displayName; }
    UINT32 GetFlags() const { return m_flags; }
    bool IsFolder() const { return (m_flags & kFolderFlag) != 0; }
    INT64 GetSize() const { return m_size; }
    const FILETIME& GetTime() const { return m_time; }

    static constexpr UINT32 kFolderFlag = 1;

private:
    // What only the items of shell folders and of shortcuts set. Made on the
    // first set, so that an archive entry, one of 100,000 in a long listing,
    // carries none of it. Copies of an item share the record, which is never
    // changed while shared: a setter then makes the item a record of its own.
    struct CShellFields
    {
        // The shortcut factory when the item was listed through a shortcut.
        std::shared_ptr<CArchiverFactory> linkFactory;
        std::wstring displayName;
        // Empty: the shell gives the path from the list.
        std::wstring fileSystemPath;
    };

    // Empty fields when none was set.
    const CShellFields& GetShellFields() const;
    CShellFields& EditShellFields();
    // Setting an empty value where nothing was set makes no record.
    template <class TField>
    void SetShellField(TField CShellFields::*field, TField value)
    {
        if (value != TField{} || m_shell)
            EditShellFields().*field = std::move(value);
    }

    std::shared_ptr<CArchiverFactory> m_factory;
    // Absolute; for an archive entry the archive file's list. Never changed
    // in place: items may share it. Null: none set.
    std::shared_ptr<const CItemIDList> m_idList;
    std::wstring m_name;
    std::shared_ptr<CShellFields> m_shell;
    UINT32 m_flags = 0;
    // 0 for folders and when reading failed.
    INT64 m_size = 0;
    FILETIME m_time{};
};

// A copy of the list that items can share.
std::shared_ptr<const CItemIDList> ShareIDList(const CItemIDListHandle& list);

// What an archiver reads of one entry of its archive.
struct CArchiveEntry
{
    // The archiver's own number of the entry; negative: none.
    INT64 index = -1;
    // Components are separated by "\" or "/".
    std::wstring path;
    bool folder = false;
    FILETIME time{};
    INT64 size = 0;
};

// An entry inside an archive file; its list is the archive's.
class CArchiveItem : public CFileItem
{
public:
    // The item of an entry of the archive at archiveList (shared by the
    // archive's entries), listed by an archiver of the factory, made in a
    // block of the listing's items.
    static std::shared_ptr<CArchiveItem> Make(CSharedBlocks<CArchiveItem>& blocks,
                                              std::shared_ptr<CArchiverFactory> factory,
                                              std::shared_ptr<const CItemIDList> archiveList, CArchiveEntry entry);

    bool IsArchiveItem() const override { return true; }
    int Compare(const CFileItem& other) const override;
    // Through an archiver of the item's factory open on the archive: one
    // left open by an earlier entry when the file is unchanged (COpenArchivers).
    void OpenStream(ATL::CComPtr<IStream>& stream, ULONGLONG memoryLimit, const CTerminable* canceller) const override;
    // No shell call: only the bits an entry can have survive, never a folder.
    void GetAttributes(SFGAOF& mask) const override;
    // The archive's path and the entry path joined with "\".
    std::wstring GetName() const override;
    std::wstring GetPath() const override;

    // Two entries of one archive, level by level: at each level the entries
    // inside sub-folders first, then names in natural order (names equal in
    // that order by their exact characters).
    int CompareEntry(const CArchiveItem& other) const;

    // The entry path is the item's name. Components are separated by "\" or
    // "/".
    void SetEntryPath(std::wstring path) { SetName(std::move(path)); }
    const std::wstring& GetEntryPath() const { return GetItemName(); }
    // Negative: no index, the archiver finds the entry by its path.
    INT64 GetIndex() const { return m_index; }
    void SetIndex(INT64 index) { m_index = index; }

private:
    INT64 m_index = -1;
};
