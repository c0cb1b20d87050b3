#pragma once

#include "document/Target.h"
#include "foundation/Terminable.h"
#include "settings/SearchText.h"

#include <windows.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

class CFileItem;
class CXmlDocument;

namespace fvt {

// What represents one folder: the item chosen, the archiver that listed it,
// how many files the folder held and the folder's time when it was chosen.
class CFolderCache
{
public:
    const std::wstring& GetArchiverName() const { return m_archiverName; }
    const std::wstring& GetFirstName() const { return m_firstName; }
    int GetFileCount() const { return m_fileCount; }
    const FILETIME& GetUpdateTime() const { return m_updateTime; }
    void SetArchiverName(std::wstring name) { m_archiverName = std::move(name); }
    void SetFirstName(std::wstring name) { m_firstName = std::move(name); }
    void SetFileCount(int count) { m_fileCount = count; }
    void SetUpdateTime(const FILETIME& time) { m_updateTime = time; }

    // "[archiver], first (count), high-low", after the indent and "[label] ".
    void Dump(std::wostream& out, int indent, const wchar_t* label) const;

private:
    std::wstring m_archiverName;
    std::wstring m_firstName;
    int m_fileCount = -1;  // 0 when the chosen item is a sub-folder
    FILETIME m_updateTime{};
};

using CFolderCachePtr = std::shared_ptr<CFolderCache>;

// The representative item of every folder met, by the folder's shell
// location text. Load workers ask it concurrently; the map is guarded by the
// process-wide lock, which no lookup holds while it lists a folder (a
// listing may ask the user for a password on the user-interface thread).
// The first instance made is the process-wide one until it goes.
class CFolderCaches
{
public:
    // Sub-folders followed to find a file, at most: a shortcut to its own
    // folder would otherwise be followed for ever.
    static constexpr int kMaxDepth = 16;
    // The file format this program reads and writes, 1.0.0.0.
    static constexpr DWORD kFileVersion = 0x01000000;

    CFolderCaches();
    ~CFolderCaches();
    CFolderCaches(const CFolderCaches&) = delete;
    CFolderCaches& operator=(const CFolderCaches&) = delete;

    // The item that shows the folder: the cached one while the folder's time
    // is unchanged, else the first file the title filters pick (the first
    // file when none matches) or, in a folder of folders, the first folder's
    // own. fileCount (may be null) receives the folder's file count, 0 when
    // the answer comes from a sub-folder. Throws 53606 when cancelled, 40053
    // for an empty folder (or no file within kMaxDepth folders), 54157 when
    // no archiver takes the folder, and the archivers' errors.
    std::shared_ptr<CFileItem> GetFirstItem(const CFileItem& folder, int* fileCount, const CSearchTexts& titleFilters,
                                            const CTerminable* canceller);

    // Replaces the entry of the key.
    void Put(const std::wstring& key, const CFileItem& chosen, const FILETIME& folderTime, int fileCount);
    // Drops the entries of the folder targets.
    void Remove(const CTargets& targets);
    // Null when the key has no entry.
    CFolderCachePtr Find(const std::wstring& key) const;
    size_t GetCount() const;

    // Reads the file into the cache; version receives the file's format
    // version. False with the reason in doc.m_err; what was read stays. An
    // entry that cannot be read is skipped, the ones after it still read,
    // and the load answers false with the skip's report.
    bool Load(CXmlDocument& doc, const std::wstring& path, DWORD& version);
    // Writes the file through a temporary one. After a failed Load of the
    // same path (or one of a newer version) the user chose to go on with a
    // partial cache: an empty cache leaves the file alone, any other first
    // moves it to its kept name ("FolderCache64.config.kept"), so that what
    // it holds is never overwritten.
    bool Save(CXmlDocument& doc, const std::wstring& path);

    void Dump(std::wostream& out, int indent, const wchar_t* label) const;

    // The key of a folder item: its shell location text in stored form.
    static std::wstring MakeKey(const CFileItem& folder);
    // "FolderCache64.config"
    static std::wstring GetFileName();

private:
    // Load without the bookkeeping of a failure; may throw.
    bool ReadFile(CXmlDocument& doc, const std::wstring& path, DWORD& version);
    std::shared_ptr<CFileItem> FindFirstItem(const CFileItem& folder, int* fileCount,
                                             const CSearchTexts& titleFilters, const CTerminable* canceller,
                                             int depth);
    std::shared_ptr<CFileItem> FromEntry(const CFileItem& folder, const CFolderCache& entry,
                                         const CTerminable* canceller);
    std::shared_ptr<CFileItem> FromListing(const std::wstring& key, const CFileItem& folder, int* fileCount,
                                           const CSearchTexts& titleFilters, const CTerminable* canceller);

    // Guarded by GetAppCriticalSection().
    std::map<std::wstring, CFolderCachePtr> m_caches;
    // Set by a failed Load; Save never replaces that file. User-interface thread only.
    std::wstring m_unreadablePath;
};

// The process-wide cache, or null before it is made.
CFolderCaches* GetFolderCaches();

}  // namespace fvt
