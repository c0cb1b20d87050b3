#pragma once

#include "archive/Archiver.h"

#include <windows.h>

#include <list>
#include <memory>
#include <mutex>
#include <string>

// Archivers left open after an entry was read, so that the next entry of the
// same archive does not read its whole directory again: every thumbnail of
// an archive of 100,000 entries did. An archiver is lent to one caller at a
// time (load workers read entries from several threads), and one is reused
// only while its file keeps the size and time it had when it was opened.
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
    };

    static constexpr size_t kMostKept = 4;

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
    // Keeps what Take lent for the next Take when it can let go of its file;
    // the least recently given one beyond kMostKept is closed.
    void Give(CLent lent);
    // Closes every kept archiver.
    void Clear();

private:
    std::shared_ptr<CArchiver> TakeKept(const CLent& wanted);

    // Lock order: m_lock alone; no archiver is opened or closed under it.
    std::mutex m_lock;
    // Most recently given first. Guarded by m_lock.
    std::list<CLent> m_kept;
};
