/*
 * Watches folders through overlapped directory reads that share one completion port. The monitor
 * thread takes a packet, finds its watch by key, turns the buffer into change records and starts
 * the next read; the owner asks IsQuiet and collects the records with TakeChanges. The system may
 * write a watch's buffer while a read is pending, so removal takes two steps: the handle is
 * closed, and the watch leaves the list when the aborted read's packet arrives. The monitor thread
 * handles that packet or, when it is not running, DrainClosedWatches does.
 */
#include "foundation/DirectoryMonitor.h"

#include "foundation/Exception.h"
#include "foundation/LastError.h"
#include "foundation/Path.h"
#include "resources/strings/foundation.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <utility>

namespace {

using CMonitorLock = CNamedAutoLock<CAutoCriticalSection>;

// Add passes only the three actions named here, so UNKNOWN does not reach a record through it.
DirectoryChangeType ChangeTypeOf(DWORD action)
{
    switch (action) {
    case FILE_ACTION_ADDED:
        return DirectoryChangeType::ADDED;
    case FILE_ACTION_REMOVED:
        return DirectoryChangeType::REMOVED;
    case FILE_ACTION_MODIFIED:
        return DirectoryChangeType::MODIFIED;
    default:
        return DirectoryChangeType::UNKNOWN;
    }
}

// Collects runs of one batch into records.
class CChangeCollector
{
public:
    // Both the vector and the folder text are held by reference and must outlive the collector.
    CChangeCollector(std::vector<CDirectoryChangePtr>& changes, const std::wstring& folder, UINT_PTR userData)
        : m_changes(changes), m_folder(folder), m_userData(userData)
    {
    }
    // The last run of a batch reaches the vector only here, as nothing follows it that would flush
    // it.
    ~CChangeCollector() { Flush(); }

    // Added a, added b, modified b gives two records, ADDED with a and b, then MODIFIED with b.
    // Names stay in the order they were reported, and only neighbouring entries of one kind are
    // merged.
    void Add(DWORD action, std::wstring name)
    {
        switch (action) {
        case FILE_ACTION_ADDED:
        case FILE_ACTION_REMOVED:
        case FILE_ACTION_MODIFIED:
            if (!IsCurrent(ChangeTypeOf(action)))
                Begin(ChangeTypeOf(action));
            m_current->m_names.push_back(std::move(name));
            break;
        case FILE_ACTION_RENAMED_OLD_NAME:
            // A new record is begun even when a rename is already open, so two old names in a row
            // never share one; the first becomes MODIFIED in Flush.
            Begin(DirectoryChangeType::RENAMED);
            m_current->m_names.push_back(std::move(name));
            break;
        case FILE_ACTION_RENAMED_NEW_NAME:
            if (!IsCurrent(DirectoryChangeType::RENAMED))
                Begin(DirectoryChangeType::MODIFIED);
            m_current->m_names.push_back(std::move(name));
            // Closing the record at once keeps a following new name without its old one from
            // joining this pair as a third name.
            Flush();
            break;
        default:
            break;
        }
    }

private:
    bool IsCurrent(DirectoryChangeType type) const { return m_current && m_current->m_type == type; }

    void Begin(DirectoryChangeType type)
    {
        Flush();
        m_current = std::make_shared<CDirectoryChange>();
        m_current->m_type = type;
        m_current->m_folder = m_folder;
        m_current->m_userData = m_userData;
    }

    void Flush()
    {
        // Nothing is open before the first Begin or after a completed rename, so Begin and the
        // destructor may call this at any time.
        if (!m_current)
            return;
        // A rename whose new name never came is a modification.
        if (m_current->m_type == DirectoryChangeType::RENAMED && m_current->m_names.size() != 2)
            m_current->m_type = DirectoryChangeType::MODIFIED;
        m_changes.push_back(std::move(m_current));
        m_current.reset();
    }

    std::vector<CDirectoryChangePtr>& m_changes;
    const std::wstring& m_folder;
    UINT_PTR m_userData;
    CDirectoryChangePtr m_current;
};

// The order the watch list is sorted by. Paths that differ only in case compare equal, and the
// merge in SetFolders needs its input in this same order.
int ComparePaths(const std::wstring& a, const std::wstring& b)
{
    return ::_wcsicmp(a.c_str(), b.c_str());
}

}  // namespace

std::wstring CDirectoryChange::GetFullPath(size_t index) const
{
    std::wstring path = m_folder;
    return AppendBackslash(path, m_names.at(index));
}

bool CDirectoryChange::GetFullPaths(std::wstring& first, std::wstring& second) const
{
    if (m_names.size() != 2)
        return false;
    first = GetFullPath(0);
    second = GetFullPath(1);
    return true;
}

void AppendDirectoryChanges(std::vector<CDirectoryChangePtr>& changes, const void* buffer, DWORD bytes,
                            const std::wstring& folder, UINT_PTR userData)
{
    constexpr DWORD kHeader = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    const BYTE* const base = static_cast<const BYTE*>(buffer);
    CChangeCollector collector(changes, folder, userData);
    DWORD offset = 0;
    // The size test comes first because bytes - kHeader would wrap for a shorter batch; an empty
    // batch adds nothing. With a header of 12 bytes and 46 bytes in all, an entry at offset 24
    // passes (24 <= 34) and may hold a name of up to 10 bytes.
    while (bytes >= kHeader && offset <= bytes - kHeader) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + offset);
        if (info->FileNameLength > bytes - offset - kHeader)
            break;
        // The name has no terminator and its length is in bytes, so 10 bytes make 5 characters.
        collector.Add(info->Action, std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)));
        // An offset of 0 marks the last entry. The second test keeps offset from passing bytes, so
        // the subtractions above cannot wrap.
        if (info->NextEntryOffset == 0 || info->NextEntryOffset > bytes - offset)
            break;
        offset += info->NextEntryOffset;
    }
}

// The object's own address serves as the completion key: it is unique among live watches and never
// 0, the key reserved for the stop packet.
CDirectoryMonitorInfo::CDirectoryMonitorInfo(const std::wstring& path, DWORD filter, bool subtree,
                                             UINT_PTR userData)
    : m_key(reinterpret_cast<ULONG_PTR>(this)),
      m_path(path),
      m_filter(filter),
      m_subtree(subtree),
      m_userData(userData),
      m_buffer(new DWORD[kBufferSize / sizeof(DWORD)])
{
}

CDirectoryMonitorInfo::~CDirectoryMonitorInfo()
{
    CloseHandleIf(m_handle);
}

bool CDirectoryMonitorInfo::ReadChanges()
{
    // The system uses m_overlapped and the buffer until the packet arrives, so the watch must
    // neither be destroyed nor read again before then. On failure no packet will come, which is
    // what a false m_readPending tells RemoveWatch and StopAndClear.
    m_overlapped = {};
    m_readPending = ::ReadDirectoryChangesW(m_handle, m_buffer.get(), kBufferSize, m_subtree, m_filter,
                                            &m_bytesReturned, &m_overlapped, nullptr) != FALSE;
    return m_readPending;
}

CDirectoryMonitor::CDirectoryMonitor() : CAutoCriticalSection(L"DirectoryMonitor") {}

// Virtual calls made from here reach this class's own empty hooks. A derived class that wants its
// OnWatchRemoved or OnCleared to run must call StopAndClear in its own destructor.
CDirectoryMonitor::~CDirectoryMonitor()
{
    // A thread or a pending read must never outlive the object.
    StopAndClear();
}

unsigned CDirectoryMonitor::Execute()
{
    OnThreadBegin();
    HANDLE port = nullptr;
    {
        // The port is read once per run, so the first watch, which creates it, has to be added
        // before the thread starts.
        CMonitorLock lock(*this);
        port = m_port;
    }
    for (;;) {
        DWORD bytes = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        // FALSE with an overlapped pointer is still a packet, that of a failed or aborted read. It
        // has to be dispatched, or the removal of a closed watch would never finish.
        const BOOL dequeued = ::GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, INFINITE);
        // No packet (a failed wait, or no port) ends the loop like the stop packet.
        if ((!dequeued && !overlapped) || key == 0)
            break;
        DispatchPacket(key, bytes);
    }
    OnThreadEnd();
    return 0;
}

void CDirectoryMonitor::DispatchPacket(ULONG_PTR key, DWORD bytes)
{
    CMonitorLock lock(*this);
    const auto found = std::find_if(m_watches.begin(), m_watches.end(),
                                    [key](const CDirectoryMonitorInfoPtr& watch) { return watch->m_key == key; });
    if (found == m_watches.end())
        return;
    CDirectoryMonitorInfo& watch = **found;
    // The packet is the end of the read, so the buffer is ours again until the next ReadChanges.
    watch.m_readPending = false;
    if (watch.m_handle) {
        watch.m_bytesReturned = bytes;
        // The records are made before the next read is issued, since that read reuses the same
        // buffer. If it cannot be issued, the pending flag stays false and the watch can later be
        // unlinked without waiting.
        ProcessChanges(watch);
        watch.ReadChanges();
        return;
    }
    // The handle is null, so this was the last packet and the buffer is no longer in use; whatever
    // it held is dropped. The event exists only while RemoveWatch is at work.
    m_watches.erase(found);
    if (m_removalEvent)
        ::SetEvent(m_removalEvent);
}

void CDirectoryMonitor::ProcessChanges(CDirectoryMonitorInfo& watch)
{
    AppendDirectoryChanges(m_changes, watch.m_buffer.get(), watch.m_bytesReturned, watch.m_path,
                           watch.m_userData);
    // Each packet restarts the quiet period, even one that brought no records.
    m_quiet.SetLast(::GetTickCount());
}

void CDirectoryMonitor::AddWatch(const std::wstring& path, DWORD filter, bool subtree, UINT_PTR userData,
                                 WatchList::iterator position)
{
    // The lock is held to the end because the first read may complete at once: the thread must not
    // look for the key before the watch is in the list. OnWatchAdded therefore runs under the
    // lock.
    CMonitorLock lock(*this);
    auto watch = std::make_shared<CDirectoryMonitorInfo>(path, filter, subtree, userData);
    const HANDLE folder = ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        throw my::CException(IDS_FAILED_OPEN_MONITORED_FOLDER, LastErrorOrFail(), path);
    // From here on the watch owns the handle, so the throws below close it through the destructor.
    watch->m_handle = folder;
    // With m_port still null this creates the port; later calls tie the folder to the existing one
    // and return that same port.
    const HANDLE port = ::CreateIoCompletionPort(folder, m_port, watch->m_key, 0);
    if (!port)
        throw my::CException(IDS_FAILED_CREATE_IO_COMPLETION_PORT, LastErrorOrFail(), path);
    m_port = port;
    if (!watch->ReadChanges())
        throw my::CException(IDS_FAILED_READ_DIRECTORY_CHANGES, LastErrorOrFail(), path);
    m_watches.insert(position, watch);
    OnWatchAdded(watch);
}

CDirectoryMonitor::WatchList::iterator CDirectoryMonitor::RemoveWatch(WatchList::iterator position)
{
    // This reference keeps the watch alive for OnWatchRemoved after the list has let go of it.
    CDirectoryMonitorInfoPtr watch = *position;
    WatchList::iterator next;
    bool unlinked = false;
    {
        CMonitorLock lock(*this);
        next = std::next(position);
        // The event must exist before the handle is closed and the lock released; otherwise the
        // thread could dispatch the last packet with nothing to signal, and the wait below would
        // not end.
        CreateEventChecked(m_removalEvent);
        // Closing the handle completes the pending read as aborted.
        CloseHandleIf(watch->m_handle);
        if (!watch->m_readPending) {
            m_watches.erase(position);
            unlinked = true;
        }
    }
    // The wait is made without the lock, which DispatchPacket needs in order to erase the watch
    // and set the event.
    if (!unlinked) {
        if (IsRunning())
            ::WaitForSingleObject(m_removalEvent, INFINITE);
        else
            DrainClosedWatches();
    }
    {
        CMonitorLock lock(*this);
        CloseHandleIf(m_removalEvent);
    }
    OnWatchRemoved(watch);
    return next;
}

bool CDirectoryMonitor::HasClosedWatches()
{
    CMonitorLock lock(*this);
    return std::any_of(m_watches.begin(), m_watches.end(),
                       [](const CDirectoryMonitorInfoPtr& watch) { return !watch->m_handle; });
}

void CDirectoryMonitor::DrainClosedWatches()
{
    while (HasClosedWatches()) {
        DWORD bytes = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        // Packets of open watches can turn up here too; they are dispatched as usual, so their
        // changes are kept and their reads continue.
        if (!::GetQueuedCompletionStatus(m_port, &bytes, &key, &overlapped, INFINITE) && !overlapped) {
            // The port itself failed: no packet will come.
            CMonitorLock lock(*this);
            m_watches.remove_if([](const CDirectoryMonitorInfoPtr& watch) { return !watch->m_handle; });
            return;
        }
        // Key 0 is a stop request nobody is running to receive.
        if (key != 0)
            DispatchPacket(key, bytes);
    }
}

void CDirectoryMonitor::SetFolders(const std::vector<std::wstring>& paths, DWORD filter, bool subtree)
{
    // Merges two sorted lists. With A and C watched and B and C wanted, A is removed, B is
    // inserted before C, and C is kept. A kept watch retains its filter and subtree setting; the
    // arguments apply to added ones.
    auto position = m_watches.begin();
    for (const std::wstring& path : paths) {
        bool watched = false;
        while (position != m_watches.end()) {
            const int order = ComparePaths((*position)->m_path, path);
            if (order == 0) {
                ++position;
                watched = true;
                break;
            }
            if (order > 0)
                break;
            position = RemoveWatch(position);
        }
        if (watched)
            continue;
        try {
            AddWatch(path, filter, subtree, 0, position);
        } catch (const my::CException&) {
            // One folder that cannot be watched never stops the others.
        }
    }
    // What remains sorts after the last wanted path, so an empty list of paths removes every
    // watch.
    while (position != m_watches.end())
        position = RemoveWatch(position);
}

void CDirectoryMonitor::SetFolderAndStart(const std::wstring& path, DWORD filter, bool subtree)
{
    SetFoldersAndStart({path}, filter, subtree);
}

void CDirectoryMonitor::SetFoldersAndStart(const std::vector<std::wstring>& paths, DWORD filter, bool subtree)
{
    SetFolders(paths, filter, subtree);
    if (!Start())
        throw my::CException(IDS_FAILED_START_THREAD, LastErrorOrFail());
}

void CDirectoryMonitor::AddFolder(const std::wstring& path, DWORD filter, bool subtree, UINT_PTR userData)
{
    auto position = std::find_if(m_watches.begin(), m_watches.end(), [&path](const CDirectoryMonitorInfoPtr& watch) {
        return ComparePaths(watch->m_path, path) >= 0;
    });
    // Spellings that differ only in case stand side by side, so this checks that whole group; only
    // an identical spelling is refused.
    for (auto same = position; same != m_watches.end() && ComparePaths((*same)->m_path, path) == 0; ++same) {
        if ((*same)->m_path == path)
            throw my::CException(IDS_PATH_ALREADY_MONITORED, path);
    }
    AddWatch(path, filter, subtree, userData, position);
}

bool CDirectoryMonitor::RemoveFolder(const std::wstring& path)
{
    const auto found = std::find_if(m_watches.begin(), m_watches.end(), [&path](const CDirectoryMonitorInfoPtr& watch) {
        return ComparePaths(watch->m_path, path) == 0;
    });
    if (found == m_watches.end())
        return false;
    // The search ignores case, so of several spellings only the first in the list is removed.
    RemoveWatch(found);
    return true;
}

bool CDirectoryMonitor::IsWatched(const std::wstring& path)
{
    CMonitorLock lock(*this);
    return std::any_of(m_watches.begin(), m_watches.end(), [&path](const CDirectoryMonitorInfoPtr& watch) {
        // A closed watch that is still waiting for its last packet does not count.
        return watch->m_handle && ComparePaths(watch->m_path, path) == 0;
    });
}

void CDirectoryMonitor::Stop()
{
    if (!m_port)
        return;
    // Posted only to a running thread: a packet left in the port would end
    // the next run at once.
    if (IsRunning())
        ::PostQueuedCompletionStatus(m_port, 0, 0, nullptr);
    Terminate(true);
    // The thread must have ended before DrainClosedWatches may take packets on the caller's
    // thread. Reads stay pending, and their packets wait in the port for the next run or a drain.
    Wait(INFINITE);
}

void CDirectoryMonitor::StopAndClear()
{
    Stop();
    WatchList removed;
    {
        CMonitorLock lock(*this);
        for (const CDirectoryMonitorInfoPtr& watch : m_watches)
            CloseHandleIf(watch->m_handle);
        // The copy keeps the buffers alive while packets are drained and remembers which watches
        // to report. Those without a pending read get no packet and are unlinked right away.
        removed = m_watches;
        m_watches.remove_if([](const CDirectoryMonitorInfoPtr& watch) { return !watch->m_readPending; });
    }
    // The aborted reads still write their buffers: wait for their packets.
    DrainClosedWatches();
    {
        CMonitorLock lock(*this);
        CloseHandleIf(m_port);
    }
    // Reported from last to first and without the lock, once no read is pending and the port is
    // closed. Records already queued are not discarded and can still be taken.
    for (auto watch = removed.rbegin(); watch != removed.rend(); ++watch)
        OnWatchRemoved(*watch);
    removed.clear();
    OnCleared();
}

bool CDirectoryMonitor::HasChanges()
{
    CMonitorLock lock(*this);
    return !m_changes.empty();
}

std::vector<CDirectoryChangePtr> CDirectoryMonitor::TakeChanges()
{
    CMonitorLock lock(*this);
    // The swap leaves an empty queue behind under the same lock, so no record is lost or handed
    // out twice.
    return std::exchange(m_changes, {});
}

bool CDirectoryMonitor::IsQuiet(DWORD now)
{
    CMonitorLock lock(*this);
    return m_quiet.IsDue(now);
}
