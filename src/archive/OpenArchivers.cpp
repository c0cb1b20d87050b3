#include "archive/OpenArchivers.h"

#include "foundation/Exception.h"
#include "resources/strings/archive.h"
#include "shell/ShellFolder.h"

namespace {

bool SameStamp(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b)
{
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           ::CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0 &&
           ::CompareFileTime(&a.ftCreationTime, &b.ftCreationTime) == 0;
}

}  // namespace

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
    CLent lent = Stamp(factory, archive);
    lent.archiver = lent.path.empty() ? nullptr : TakeKept(lent);
    if (lent.archiver) {
        lent.archiver->SetParent(canceller);
        return lent;
    }
    lent.archiver = factory ? factory->CreateArchiver() : nullptr;
    if (!lent.archiver)
        throw my::CException(IDS_UNKNOWN_ARCHIVE_TYPE, GetPathFromIDListOrThrow(archive));
    lent.archiver->SetParent(canceller);
    lent.archiver->SetFactory(factory);
    lent.archiver->Open(archive);
    return lent;
}

COpenArchivers::CLent COpenArchivers::Stamp(const std::shared_ptr<CArchiverFactory>& factory,
                                            const CItemIDList& archive)
{
    CLent lent;
    lent.factory = factory;
    if (SUCCEEDED(GetPathFromIDList(archive, lent.path)) &&
        !::GetFileAttributesExW(lent.path.c_str(), GetFileExInfoStandard, &lent.stamp))
        lent.path.clear();
    return lent;
}

// The kept archiver for the same factory and file, unless the file changed;
// every archiver of a changed file goes.
std::shared_ptr<CArchiver> COpenArchivers::TakeKept(const CLent& wanted)
{
    std::list<CLent> stale;
    std::shared_ptr<CArchiver> found;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto kept = m_kept.begin(); kept != m_kept.end();) {
            const auto next = std::next(kept);
            if (kept->path == wanted.path) {
                if (!SameStamp(kept->stamp, wanted.stamp))
                    stale.splice(stale.end(), m_kept, kept);
                else if (!found && kept->factory == wanted.factory) {
                    found = std::move(kept->archiver);
                    m_kept.erase(kept);
                }
            }
            kept = next;
        }
    }
    return found;
}

void COpenArchivers::Give(CLent lent)
{
    if (lent.path.empty() || !lent.archiver || !lent.archiver->ReleaseFile())
        return;
    lent.archiver->SetParent(nullptr);
    std::list<CLent> closed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_kept.push_front(std::move(lent));
        if (m_kept.size() > kMostKept)
            closed.splice(closed.end(), m_kept, std::next(m_kept.begin(), kMostKept), m_kept.end());
    }
}

void COpenArchivers::Clear()
{
    std::list<CLent> closed;
    std::lock_guard<std::mutex> lock(m_lock);
    closed.swap(m_kept);
}
