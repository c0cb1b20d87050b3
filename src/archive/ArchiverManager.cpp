/*
 * Finds the archiver for a place by asking the registered factories, first without and then with
 * the file's first bytes. CreateArchiver works on a copy of the registry, AskFactories runs one
 * pass and gathers the unsure factories, and MakeArchiver builds the winner and attaches its
 * canceller and factory. Registration order decides: the first sure answer wins, and failing that
 * the first unsure one. The overload that takes a name asks no questions and goes straight to
 * MakeArchiver.
 */
#include "archive/ArchiverManager.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Lock.h"
#include "foundation/Path.h"
#include "imaging/ImageStream.h"
#include "shell/ShellFolder.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kHeaderLength = 2048;

std::shared_ptr<CArchiver> MakeArchiver(const CArchiverManager::FactoryPtr& factory, const CTerminable* canceller)
{
    std::shared_ptr<CArchiver> archiver = factory->CreateArchiver();
    if (archiver) {
        archiver->SetParent(canceller);
        archiver->SetFactory(factory);
    }
    return archiver;
}

// Up to the first 2,048 bytes of the file. An empty file gives a header of
// length 0, still told apart from the first pass's missing header.
struct CHeader
{
    std::vector<BYTE> bytes = std::vector<BYTE>(kHeaderLength);
    size_t length = 0;
};

void ReadHeader(CHeader& header, const std::wstring& path)
{
    ATL::CComPtr<IStream> stream;
    CreateFileReadStream(stream, path);
    // A file of 300 bytes gives a length of 300, and one of 5,000 gives 2,048. Asking for more
    // than the file holds would make the exact read fail.
    header.length = static_cast<size_t>(std::min<ULONGLONG>(GetStreamSize(stream), kHeaderLength));
    if (header.length > 0)
        ReadStreamExact(stream, header.bytes.data(), header.length);
}

// Holds references only, so it must not outlive the arguments of the CreateArchiver call that
// builds it.
struct CPlace
{
    const CItemIDListHandle& list;
    const std::wstring& path;
    const std::wstring& extension;
};

// One pass over the candidates: the archiver of the first sure factory, or
// the unsure factories in order. A factory that throws is passed over.
std::shared_ptr<CArchiver> AskFactories(const CArchiverManager::Factories& candidates, const CPlace& place,
                                        const CHeader* header, const CTerminable* canceller,
                                        CArchiverManager::Factories& maybe)
{
    const BYTE* bytes = header ? header->bytes.data() : nullptr;
    const size_t length = header ? header->length : 0;
    for (const CArchiverManager::FactoryPtr& factory : candidates) {
        // Stands outside the error capture on purpose: inside, a cancel would count as this
        // factory's failure and the loop would go on.
        CheckCancelled(canceller);
        std::shared_ptr<CArchiver> archiver;
        int answer = ARCHIVER_UNSUPPORTED;
        CSimpleErr err;
        InvokeCapturingError(err, [&] {
            answer = factory->IsSupported(place.list, place.path, place.extension, bytes, length);
            // Made within the capture, so a sure factory that fails to create its archiver is
            // passed over and later ones still get their turn.
            if (answer == ARCHIVER_SUPPORTED)
                archiver = MakeArchiver(factory, canceller);
        });
        if (err.m_id != 0)
            continue;
        if (archiver)
            return archiver;
        if (answer == ARCHIVER_MAYBE)
            maybe.push_back(factory);
    }
    return nullptr;
}

}  // namespace

CArchiverManager& CArchiverManager::GetInstance()
{
    static CArchiverManager instance;
    return instance;
}

void CArchiverManager::Clear()
{
    // Archivers and copied lists hold shared pointers, so factories still in use survive the
    // clearing.
    const CNamedLock lock(&GetAppCriticalSection());
    m_factories.clear();
}

void CArchiverManager::AddFactory(FactoryPtr factory)
{
    const CNamedLock lock(&GetAppCriticalSection());
    m_factories.push_back(std::move(factory));
}

CArchiverManager::Factories CArchiverManager::GetFactories() const
{
    const CNamedLock lock(&GetAppCriticalSection());
    return m_factories;
}

std::shared_ptr<CArchiver> CArchiverManager::CreateArchiver(const CItemIDListHandle& list, const std::wstring& path,
                                                            const std::wstring& extension,
                                                            const CTerminable* canceller)
{
    CheckCancelled(canceller);
    Factories candidates = GetFactories();
    const CPlace place{list, path, extension};
    CHeader header;
    // If three factories answer no, unsure, unsure, the second pass asks only the last two, now
    // with the header. A single unsure answer in the first pass wins at once, and the file is not
    // read.
    for (int pass = 1; pass <= 2; ++pass) {
        // The second pass is reached only with at least two unsure factories, so front() is valid
        // below.
        if (pass == 2) {
            // Without a file no header can settle it: the first unsure one wins.
            if (path.empty())
                return MakeArchiver(candidates.front(), canceller);
            ReadHeader(header, path);
        }
        Factories maybe;
        if (std::shared_ptr<CArchiver> archiver =
                AskFactories(candidates, place, pass == 2 ? &header : nullptr, canceller, maybe))
            return archiver;
        if (maybe.empty())
            return nullptr;
        // After the second pass there is nothing more to ask, so order settles it.
        if (maybe.size() == 1 || pass == 2)
            return MakeArchiver(maybe.front(), canceller);
        candidates = std::move(maybe);
    }
    return nullptr;
}

std::shared_ptr<CArchiver> CArchiverManager::CreateArchiver(const CItemIDListHandle& list,
                                                            const CTerminable* canceller)
{
    CheckCancelled(canceller);
    std::wstring path;
    // A virtual folder has no path; the factories then go by the list alone.
    if (FAILED(GetPathFromIDList(list, path)))
        path.clear();
    std::wstring extension;
    GetFileExt(path, extension);
    return CreateArchiver(list, path, extension, canceller);
}

std::shared_ptr<CArchiver> CArchiverManager::CreateArchiver(const std::wstring& factoryName,
                                                            const CTerminable* canceller)
{
    for (const FactoryPtr& factory : GetFactories()) {
        CheckCancelled(canceller);
        // Case matters: "zip" does not find a factory named "Zip". A match that creates nothing
        // does not end the search.
        if (factoryName == factory->GetName()) {
            if (std::shared_ptr<CArchiver> archiver = MakeArchiver(factory, canceller))
                return archiver;
        }
    }
    return nullptr;
}
