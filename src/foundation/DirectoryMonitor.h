#pragma once

#include "foundation/Idle.h"
#include "foundation/Lock.h"
#include "foundation/Thread.h"

#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

enum class DirectoryChangeType { UNKNOWN = 0, ADDED = 1, REMOVED = 2, MODIFIED = 3, RENAMED = 4 };

// A run of changes of one kind in one watched folder. A RENAMED record holds
// the old name, then the new one; names are relative to the folder.
struct CDirectoryChange
{
    DirectoryChangeType m_type = DirectoryChangeType::UNKNOWN;
    std::wstring m_folder;
    std::vector<std::wstring> m_names;
    UINT_PTR m_userData = 0;

    std::wstring GetFullPath(size_t index) const;
    // Both full paths of a record of exactly two names.
    bool GetFullPaths(std::wstring& first, std::wstring& second) const;
};

using CDirectoryChangePtr = std::shared_ptr<CDirectoryChange>;

// Appends the records of one batch of FILE_NOTIFY_INFORMATION entries (bytes
// as the completion reported them). Runs of one action are merged, rename
// halves paired, and an unpaired half becomes MODIFIED; nothing carries over
// to the next batch. Entries that overrun the buffer end the walk.
void AppendDirectoryChanges(std::vector<CDirectoryChangePtr>& changes, const void* buffer, DWORD bytes,
                            const std::wstring& folder, UINT_PTR userData);

// One watched folder and its pending ReadDirectoryChangesW.
class CDirectoryMonitorInfo
{
public:
    static constexpr DWORD kBufferSize = 0x10000;

    CDirectoryMonitorInfo(const std::wstring& path, DWORD filter, bool subtree, UINT_PTR userData);
    ~CDirectoryMonitorInfo();
    CDirectoryMonitorInfo(const CDirectoryMonitorInfo&) = delete;
    CDirectoryMonitorInfo& operator=(const CDirectoryMonitorInfo&) = delete;

    // Issues the next read; records whether one is pending.
    bool ReadChanges();

    const ULONG_PTR m_key;
    const std::wstring m_path;
    const DWORD m_filter;
    const bool m_subtree;
    const UINT_PTR m_userData;
    // DWORD elements keep the notification records aligned.
    std::unique_ptr<DWORD[]> m_buffer;
    // Null once the watch is being removed.
    HANDLE m_handle = nullptr;
    DWORD m_bytesReturned = 0;
    OVERLAPPED m_overlapped = {};
    // Whether a completion packet is still to come for this watch.
    bool m_readPending = false;
};

using CDirectoryMonitorInfoPtr = std::shared_ptr<CDirectoryMonitorInfo>;

// Watches folders with one thread and one I/O completion port and queues
// change records for its owner, who takes them under the monitor's lock
// (CNamedAutoLock) when the quiet timer says the changes have settled.
// Everything but the thread body is called on the owner's thread.
class CDirectoryMonitor : public CThreadImpl<1, 0, 0>, public CAutoCriticalSection
{
public:
    static constexpr DWORD kQuietPeriodMs = 500;

    CDirectoryMonitor();
    ~CDirectoryMonitor() override;

    unsigned Execute() override;

    // Makes the watched set equal to paths (ascending under _wcsicmp, no
    // duplicates). A folder that cannot be watched is skipped.
    void SetFolders(const std::vector<std::wstring>& paths, DWORD filter, bool subtree);
    // The same, then Start; throws IDS_FAILED_START_THREAD when the thread
    // cannot start.
    void SetFolderAndStart(const std::wstring& path, DWORD filter, bool subtree);
    void SetFoldersAndStart(const std::vector<std::wstring>& paths, DWORD filter, bool subtree);
    // Throws IDS_PATH_ALREADY_MONITORED when exactly this path is watched
    // already, IDS_FAILED_OPEN_MONITORED_FOLDER to
    // IDS_FAILED_READ_DIRECTORY_CHANGES when the folder cannot be watched.
    void AddFolder(const std::wstring& path, DWORD filter, bool subtree, UINT_PTR userData);
    bool RemoveFolder(const std::wstring& path);
    bool IsWatched(const std::wstring& path);

    // Ends the thread; the watches stay.
    void Stop();
    // Stop, then removes every watch and the port. Also run on destruction.
    void StopAndClear();

    bool HasChanges();
    // Takes every queued record, oldest first.
    std::vector<CDirectoryChangePtr> TakeChanges();
    // Whether no notification arrived for the quiet period before now.
    bool IsQuiet(DWORD now);

protected:
    // Turns the watch's buffer into records; run under the lock.
    virtual void ProcessChanges(CDirectoryMonitorInfo& watch);
    virtual void OnWatchAdded(const CDirectoryMonitorInfoPtr& /*watch*/) {}
    virtual void OnWatchRemoved(const CDirectoryMonitorInfoPtr& /*watch*/) {}
    virtual void OnThreadBegin() {}
    virtual void OnThreadEnd() {}
    virtual void OnCleared() {}

private:
    using WatchList = std::list<CDirectoryMonitorInfoPtr>;

    void AddWatch(const std::wstring& path, DWORD filter, bool subtree, UINT_PTR userData,
                  WatchList::iterator position);
    WatchList::iterator RemoveWatch(WatchList::iterator position);
    // One completion packet: records and the next read for an open watch, the
    // end of a watch being removed.
    void DispatchPacket(ULONG_PTR key, DWORD bytes);
    // Dispatches packets on this thread, while the monitor thread does not
    // run, until no closed watch waits for its last packet.
    void DrainClosedWatches();
    bool HasClosedWatches();

    // Guarded by the monitor's own section (the only lock it takes): the
    // list's membership, each watch's handle and pending flag, the port,
    // the removal event, the quiet timer and the records. The list is walked
    // without it on the owner's thread, which alone adds to it.
    WatchList m_watches;
    HANDLE m_port = nullptr;
    HANDLE m_removalEvent = nullptr;
    CIdle m_quiet{kQuietPeriodMs};
    std::vector<CDirectoryChangePtr> m_changes;
};
