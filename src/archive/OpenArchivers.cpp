/*
 * Lends open archivers to one borrower at a time and keeps returned ones for reuse. Take looks for
 * a kept archiver of the same path, factory and file stamp, may wait for one that is out, and
 * otherwise opens its own; Give or Drop ends the loan and wakes the waiters. The kept list and the
 * loan records share one mutex, and lists of discarded archivers are declared so that they are
 * destroyed after it is unlocked.
 */
#include "archive/OpenArchivers.h"

#include "foundation/Exception.h"
#include "resources/strings/archive.h"
#include "shell/ShellFolder.h"

#include <algorithm>
#include <chrono>

namespace {

// A waiting caller asks its canceller this often.
constexpr ULONGLONG kWaitSliceMs = 50;

bool SameStamp(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b)
{
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           ::CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0 &&
           ::CompareFileTime(&a.ftCreationTime, &b.ftCreationTime) == 0;
}

bool SameArchive(const COpenArchivers::CLent& a, const COpenArchivers::CLent& b)
{
    return a.path == b.path && a.factory == b.factory && SameStamp(a.stamp, b.stamp);
}

}  // namespace

COpenArchivers::COpenArchivers(Clock clock) : m_clock(clock ? std::move(clock) : Clock(::GetTickCount64))
{
}

COpenArchivers& COpenArchivers::GetInstance()
{
    // Never destroyed: an archiver closed after the program's run would call
    // into the 7-Zip library its run had already unloaded.
    static COpenArchivers* const instance = new COpenArchivers();
    return *instance;
}

COpenArchivers::CLent COpenArchivers::Take(const std::shared_ptr<CArchiverFactory>& factory,
                                           const CItemIDList& archive, const CTerminable* canceller)
{
    // Stamped before the wait and the opening, so a change to the file during either makes the
    // stamp mismatch on the next Take.
    CLent lent = Stamp(factory, archive);
    if (!lent.path.empty()) {
        // Declared before the lock and thus destroyed after it, which closes the outdated
        // archivers without holding up other threads.
        std::list<CLent> stale;
        std::unique_lock<std::mutex> lock(m_lock);
        if (WaitForKept(lock, lent, canceller, stale)) {
            lent = std::move(m_kept.front());
            m_kept.pop_front();
            Lend(lent);
            lock.unlock();
            // A kept archiver has no parent, since Give cleared it; it gets this caller's
            // canceller before use.
            lent.archiver->SetParent(canceller);
            return lent;
        }
    }
    // WaitForKept also gives up on a cancel, and this check keeps that from starting a costly
    // open.
    CheckCancelled(canceller);
    lent.archiver = factory ? factory->CreateArchiver() : nullptr;
    if (!lent.archiver)
        throw my::CException(IDS_UNKNOWN_ARCHIVE_TYPE, GetPathFromIDListOrThrow(archive));
    lent.archiver->SetParent(canceller);
    lent.archiver->SetFactory(factory);
    Open(lent, archive);
    if (!lent.path.empty()) {
        std::lock_guard<std::mutex> lock(m_lock);
        Lend(lent);
    }
    return lent;
}

COpenArchivers::CLent COpenArchivers::Stamp(const std::shared_ptr<CArchiverFactory>& factory,
                                            const CItemIDList& archive)
{
    CLent lent;
    lent.factory = factory;
    // A path whose attributes cannot be read has no stamp to compare, so it is emptied and the
    // archiver is neither shared nor kept.
    if (SUCCEEDED(GetPathFromIDList(archive, lent.path)) &&
        !::GetFileAttributesExW(lent.path.c_str(), GetFileExInfoStandard, &lent.stamp))
        lent.path.clear();
    return lent;
}

void COpenArchivers::Open(CLent& lent, const CItemIDList& archive) const
{
    const ULONGLONG start = m_clock();
    lent.archiver->Open(archive);
    // The time stays with the archiver through later loans and sets how long others wait for it.
    lent.openTime = m_clock() - start;
}

// True when the archive's kept archiver is at the front of m_kept; while none
// is kept but one is lent out, waits for it as long as opening it took.
bool COpenArchivers::WaitForKept(std::unique_lock<std::mutex>& lock, const CLent& wanted,
                                 const CTerminable* canceller, std::list<CLent>& stale)
{
    const ULONGLONG start = m_clock();
    for (;;) {
        if (TakeKept(wanted, stale))
            return true;
        const ULONGLONG waited = m_clock() - start;
        // Asked anew each round, as loans end meanwhile. With an open time of 120 ms the waits
        // last at most 50, 50 and 20 ms; once no matching loan is left the bound is 0 and the
        // caller opens its own.
        const ULONGLONG bound = LongestOpenOut(wanted);
        if (waited >= bound || (canceller && canceller->IsTerminated()))
            return false;
        m_returned.wait_for(lock, std::chrono::milliseconds(std::min(bound - waited, kWaitSliceMs)));
    }
}

// Moves the kept archiver for the archive to the front of m_kept; every kept
// archiver of a changed file goes into stale, to be closed outside the lock.
bool COpenArchivers::TakeKept(const CLent& wanted, std::list<CLent>& stale)
{
    bool found = false;
    for (auto kept = m_kept.begin(); kept != m_kept.end();) {
        // Taken before the splices, which move the current node to another place or list.
        const auto next = std::next(kept);
        if (kept->path == wanted.path) {
            if (!SameStamp(kept->stamp, wanted.stamp)) {
                stale.splice(stale.end(), m_kept, kept);
            } else if (!found && kept->factory == wanted.factory) {
                found = true;
                m_kept.splice(m_kept.begin(), m_kept, kept);
            }
        }
        kept = next;
    }
    return found;
}

ULONGLONG COpenArchivers::LongestOpenOut(const CLent& wanted) const
{
    ULONGLONG longest = 0;
    for (const COut& out : m_out) {
        if (SameArchive(out.key, wanted))
            longest = std::max(longest, out.key.openTime);
    }
    return longest;
}

// The record holds no reference: an archiver its borrower let go of without
// giving it back still closes.
void COpenArchivers::Lend(const CLent& lent)
{
    // Copies the whole loan, then drops the copied reference, leaving the raw pointer purely as a
    // key for Return.
    COut out{lent.archiver.get(), lent};
    out.key.archiver.reset();
    m_out.push_back(std::move(out));
}

void COpenArchivers::Return(const CArchiver* archiver)
{
    const auto out =
        std::find_if(m_out.begin(), m_out.end(), [archiver](const COut& lent) { return lent.archiver == archiver; });
    // Finding nothing is normal: an archiver opened through Stamp and Open was never recorded as
    // lent.
    if (out != m_out.end())
        m_out.erase(out);
}

void COpenArchivers::Give(CLent lent)
{
    if (!lent.archiver)
        return;
    // Done before locking, while the archiver still belongs to this caller alone. One that cannot
    // release its file is not kept.
    const bool keep = !lent.path.empty() && lent.archiver->ReleaseFile();
    lent.archiver->SetParent(nullptr);
    std::list<CLent> closed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        Return(lent.archiver.get());
        if (keep) {
            m_kept.push_front(std::move(lent));
            // With four kept, a fifth at the front pushes the one at index 4, the least recently
            // given, into closed.
            if (m_kept.size() > kMostKept)
                closed.splice(closed.end(), m_kept, std::next(m_kept.begin(), kMostKept), m_kept.end());
        }
    }
    // Wakes all, because waiters for different archives share this one condition and a single
    // wake-up could reach the wrong one.
    m_returned.notify_all();
}

void COpenArchivers::Drop(CLent lent)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // With the record gone, waiters stop counting on this archiver and need not sit out their
        // full time.
        Return(lent.archiver.get());
    }
    m_returned.notify_all();
}

void COpenArchivers::Clear()
{
    // Declared before the lock, so the archivers close only after m_lock is released. Those out on
    // loan are not touched.
    std::list<CLent> closed;
    std::lock_guard<std::mutex> lock(m_lock);
    closed.swap(m_kept);
}
