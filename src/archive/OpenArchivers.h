#pragma once

#include "archive/Archiver.h"

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

// Archivers left open after an entry was read, so that the next entry of the
// same archive does not read its whole directory again: every thumbnail of
// an archive of 100,000 entries did. An archiver is lent to one caller at a
// time (load workers read entries from several threads), and one is reused
// only while its file keeps the size and time it had when it was opened.
// A caller whose archive's archiver is lent out waits for it as long as
// opening another took, no longer: two workers of a large archive share one
// directory, those of a small one each open their own.
class COpenArchivers
{
public:
    // An archiver lent out, with what finds it again.
    struct CLent
    {
        std::shared_ptr<CArchiver> archiver;
        std::shared_ptr<CArchiverFactory> factory;
        // Empty: the archive has no file-system path, and it is not kept.
        std::wstring path;
        WIN32_FILE_ATTRIBUTE_DATA stamp{};
        // How long the archiver took to open (milliseconds).
        ULONGLONG openTime = 0;
    };

    static constexpr size_t kMostKept = 4;

    // Milliseconds; GetTickCount64 unless a test gives another.
    using Clock = std::function<ULONGLONG()>;
    explicit COpenArchivers(Clock clock = nullptr);
    COpenArchivers(const COpenArchivers&) = delete;
    COpenArchivers& operator=(const COpenArchivers&) = delete;

    static COpenArchivers& GetInstance();

    // An archiver of the factory open on the archive, its parent the
    // canceller (may be null): one kept for the unchanged file, else a new
    // one. Throws IDS_UNKNOWN_ARCHIVE_TYPE without a factory and what
    // opening throws.
    CLent Take(const std::shared_ptr<CArchiverFactory>& factory, const CItemIDList& archive,
               const CTerminable* canceller);
    // What finds an archiver of the factory for the archive again, without
    // the archiver: taken before the archiver opens the file, so that a
    // change while it reads leaves the stamp stale rather than unseen. The
    // listing gives its own archiver so, and the first entry read does not
    // read the directory a second time.
    static CLent Stamp(const std::shared_ptr<CArchiverFactory>& factory, const CItemIDList& archive);
    // Opens lent.archiver on the archive and records how long it took.
    void Open(CLent& lent, const CItemIDList& archive) const;
    // Keeps what Take lent (or what Open opened) for the next Take when it
    // can let go of its file; the least recently given one beyond kMostKept
    // is closed.
    void Give(CLent lent);
    // What Take lent comes back broken (its read failed): it is closed.
    void Drop(CLent lent);
    // Closes every kept archiver.
    void Clear();

private:
    // Out on loan: what a waiting caller needs to know of it.
    struct COut
    {
        const CArchiver* archiver;
        CLent key;
    };

    bool WaitForKept(std::unique_lock<std::mutex>& lock, const CLent& wanted, const CTerminable* canceller,
                     std::list<CLent>& stale);
    bool TakeKept(const CLent& wanted, std::list<CLent>& stale);
    ULONGLONG LongestOpenOut(const CLent& wanted) const;
    void Lend(const CLent& lent);
    void Return(const CArchiver* archiver);

    const Clock m_clock;
    // Lock order: m_lock alone; no archiver is opened or closed under it.
    std::mutex m_lock;
    // Signalled when an archiver comes back. Waited on with m_lock.
    std::condition_variable m_returned;
    // Most recently given first. Guarded by m_lock.
    std::list<CLent> m_kept;
    // Archivers Take lent and nobody gave back yet. Guarded by m_lock.
    std::list<COut> m_out;
};
