/*
 * Lists and extracts the entries of an archive through the 7-Zip library's interfaces. Open wraps
 * the file in a stream and gives the library a callback that supplies passwords; listing then
 * reads properties by index, and OpenStream extracts one index into a sink whose stream is handed
 * to the caller. Open also sets the location that the items share and from which OpenStream gets
 * the archive's path for passwords and errors. A password handed out before a failure is dropped
 * from the cache.
 */
#include "archive/ArchiverLzma.h"

#include "archive/EntrySink.h"
#include "archive/LzmaCallbacks.h"
#include "archive/LzmaDll.h"
#include "archive/LzmaProp.h"
#include "archive/LzmaStreams.h"
#include "archive/PasswordManager.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/Strings.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/ImageStream.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "shell/ShellFolder.h"

#include <memory>

namespace {

// How far into a file the library looks for an archive's start.
constexpr UINT64 kMaxCheckStartPosition = 0x800000;

void ReadProperty(lzma::IInArchive* archive, UINT32 index, PROPID id, CPropVariant& value)
{
    const HRESULT hr = archive->GetProperty(index, id, &value);
    if (FAILED(hr)) {
        const std::wstring call =
            L"IInArchive::GetProperty(" + UIntToWString(id) + L") at " + UIntToWString(index);
        ThrowErrorHr(IDS_7Z_ERROR, hr, call);
    }
}

std::wstring PathProperty(lzma::IInArchive* archive, UINT32 index)
{
    CPropVariant value;
    ReadProperty(archive, index, lzma::kpidPath, value);
    const PROPVARIANT& v = value;
    if (v.vt == VT_EMPTY)
        return {};
    if (v.vt != VT_BSTR)
        ThrowLzmaConvertError(v, L"std::wstring");
    // The length comes from the BSTR itself, not from a terminating zero. A null BSTR is a valid
    // empty string.
    return v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
}

bool IsDirProperty(lzma::IInArchive* archive, UINT32 index)
{
    CPropVariant value;
    ReadProperty(archive, index, lzma::kpidIsDir, value);
    const PROPVARIANT& v = value;
    if (v.vt == VT_EMPTY)
        return false;
    if (v.vt != VT_BOOL)
        ThrowLzmaConvertError(v, L"bool");
    return v.boolVal != VARIANT_FALSE;
}

UINT64 SizeProperty(lzma::IInArchive* archive, UINT32 index)
{
    CPropVariant value;
    ReadProperty(archive, index, lzma::kpidSize, value);
    const PROPVARIANT& v = value;
    // The size may arrive in any unsigned width, so each is widened to 64 bits. A missing size
    // reads as 0; other types, signed ones included, throw.
    switch (v.vt) {
    case VT_EMPTY: return 0;
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    case VT_UI4: return v.ulVal;
    case VT_UI8: return v.uhVal.QuadPart;
    default: ThrowLzmaConvertError(v, L"ULONGLONG");
    }
}

FILETIME TimeProperty(lzma::IInArchive* archive, UINT32 index)
{
    CPropVariant value;
    ReadProperty(archive, index, lzma::kpidMTime, value);
    // A missing time throws here, unlike the other readers, which have a value for VT_EMPTY.
    // MakeItem reads it through PropertyOr and then gets a zero time.
    if (value.vt != VT_FILETIME)
        ThrowLzmaConvertError(value, L"FILETIME");
    return value.filetime;
}

// A property that may be missing or unreadable: the fallback then stands.
template <class TValue, class TRead>
TValue PropertyOr(TRead read, lzma::IInArchive* archive, UINT32 index, TValue fallback)
{
    try {
        return read(archive, index);
    } catch (const std::exception&) {
        return fallback;
    }
}

UINT32 IndexOf(UINT64 index)
{
    // The library counts entries in 32 bits. Without this check 0x100000000 would be cut to 0 and
    // silently name the first entry.
    if (index > 0xFFFFFFFFULL)
        ThrowCastError(L"ULONGLONG", L"UINT", ULongLongToWString(index));
    return static_cast<UINT32>(index);
}

lzma::IInArchive* Required(lzma::IInArchive* archive, const wchar_t* call)
{
    if (!archive)
        ThrowErrorHr(IDS_7Z_ERROR, E_POINTER, call);
    return archive;
}

// The library decodes a solid block with a thread per processor, each with
// buffers of its own, which for one 1 GiB entry come to 2.2 GB before its
// first bytes arrive. One entry is extracted at a time, and only its head is read
// unless a decoder claims it: one thread does. A format without the
// property refuses it, and has nothing to limit.
void DecodeWithOneThread(lzma::IInArchive* archive)
{
    ATL::CComPtr<lzma::ISetProperties> properties;
    // A null archive is let through because the constructor calls this; Required reports it once
    // the archive is used.
    if (!archive || FAILED(archive->QueryInterface(__uuidof(lzma::ISetProperties),
                                                   reinterpret_cast<void**>(&properties))))
        return;
    const wchar_t* const names[] = {L"mt"};
    PROPVARIANT values[1] = {};
    values[0].vt = VT_UI4;
    values[0].ulVal = 1;
    properties->SetProperties(names, values, 1);
}

void ForgetPassword(const std::wstring& path)
{
    // Storing an empty password is how the cache is told to forget one.
    if (CPasswordManager* cache = CPasswordManager::GetInstance())
        cache->SetPassword(path, std::wstring());
}

}  // namespace

CArchiverLzma::CArchiverLzma(lzma::IInArchive* archive) : m_archive(archive)
{
    DecodeWithOneThread(m_archive);
}

CArchiverLzma::~CArchiverLzma()
{
    // The result is ignored, since a destructor must not throw; Close is the call that reports a
    // failure.
    if (m_archive)
        m_archive->Close();
}

void CArchiverLzma::Open(const CItemIDListHandle& place)
{
    // Replaces the pointer, not the list behind it, so items made after an earlier Open keep their
    // own location.
    m_location = ShareIDList(place);
    const std::wstring path = GetPathFromIDListOrThrow(*m_location);
    ATL::CComPtr<IStream> file;
    CreateFileReadStream(file, path);
    if (!file)
        ThrowErrorHr(IDS_FAILED_CREATE_COM_OBJECT, E_INVALIDARG, L"stream");
    ATL::CComPtr<lzma::IInStream> in;
    CreateComObject<CLzmaInStream>(in, L"CLzmaInStream", L"CLzmaInStream -> IInStream")->SetStream(file);
    ATL::CComPtr<lzma::IArchiveOpenCallback> callbackRef;
    CLzmaOpenCallback* callback = CreateComObject<CLzmaOpenCallback>(
        callbackRef, L"CLzmaOpenCallback", L"CLzmaOpenCallback -> IArchiveOpenCallback");
    callback->SetPasswordSource(CPasswordManager::GetInstance(), path);
    callback->SetCanceller(this);
    const UINT64 maxCheckStart = kMaxCheckStartPosition;
    // The search for the archive's start is bounded at 0x800000 bytes, which is 8 MiB, so a large
    // file that is no archive is not scanned to its end.
    const HRESULT hr = Required(m_archive, L"IInArchive::Open")->Open(in, &maxCheckStart, callbackRef);
    // Compared with S_OK rather than tested with SUCCEEDED: the library returns S_FALSE, a success
    // code, when the file is not an archive of this format.
    if (hr == S_OK)
        return;
    // A password that did not open the archive is not offered again; a
    // cancelled prompt stays in the cache, so that the archive is not asked
    // about again until the next open.
    if (callback->GavePassword())
        ForgetPassword(path);
    // A cancel makes the library's Open fail too, so it is checked first; then a declined prompt,
    // and only then is the library's own error reported.
    CheckTerminated();
    if (callback->WasDeclined())
        throw my::CException(IDS_PASSWORD_DECLINED, path);
    ThrowLzmaArchiveError(hr, L"IInArchive::Open", path);
}

void CArchiverLzma::Close()
{
    CheckLzmaOk(m_archive ? m_archive->Close() : S_FALSE, L"IInArchive::Close");
}

UINT32 CArchiverLzma::GetCount()
{
    UINT32 count = 0;
    CheckLzmaOk(Required(m_archive, L"IInArchive::GetNumberOfItems")->GetNumberOfItems(&count),
                L"IInArchive::GetNumberOfItems");
    return count;
}

std::wstring CArchiverLzma::GetPath(UINT32 index)
{
    return PathProperty(m_archive, index);
}

void CArchiverLzma::GetItems(CFileItemList& items)
{
    items.clear();
    const UINT32 count = GetCount();
    // Sized for all entries, folders included, because an item has to be made before it can be
    // seen to be a folder.
    CSharedBlocks<CArchiveItem> blocks(count);
    for (UINT32 i = 0; i < count; ++i) {
        CheckTerminated();
        std::shared_ptr<CFileItem> item = MakeItem(i, blocks);
        if (!item->IsFolder())
            items.push_back(std::move(item));
    }
}

std::shared_ptr<CFileItem> CArchiverLzma::MakeItem(UINT64 index64, CSharedBlocks<CArchiveItem>& blocks)
{
    const UINT32 index = IndexOf(index64);
    CheckTerminated();
    CArchiveEntry entry;
    entry.index = index;
    // An entry without a readable path is an error that escapes, while the properties below fall
    // back: not a folder, a zero time, a size of 0.
    entry.path = GetPath(index);
    CheckTerminated();
    entry.folder = PropertyOr(IsDirProperty, m_archive, index, false);
    entry.time = PropertyOr(TimeProperty, m_archive, index, FILETIME{});
    entry.size = static_cast<INT64>(PropertyOr(SizeProperty, m_archive, index, UINT64{0}));
    return CArchiveItem::Make(blocks, GetFactory(), m_location, std::move(entry));
}

void CArchiverLzma::GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name)
{
    CSharedBlocks<CArchiveItem> one(1);
    item = MakeItem(FindIndex(name), one);
}

UINT32 CArchiverLzma::FindIndex(const std::wstring& entryPath)
{
    const UINT32 count = GetCount();
    // Reads paths one by one from the start, so the cost grows with the archive and the first of
    // several equal paths wins.
    for (UINT32 i = 0; i < count; ++i) {
        if (IsSamePath(GetPath(i), entryPath))
            return i;
    }
    ThrowErrorText(IDS_PATH_NOT_FOUND, entryPath);
}

void CArchiverLzma::OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG)
{
    CheckTerminated();
    const auto* entry = dynamic_cast<const CArchiveItem*>(&item);
    if (!entry)
        ThrowError(IDS_FAILED_CAST_ARCHIVE_ITEM);
    CheckTerminated();
    // An item that carries an index is used directly; a negative index means it has none, and the
    // entry is searched for by its path.
    const UINT32 index =
        entry->GetIndex() >= 0 ? IndexOf(static_cast<UINT64>(entry->GetIndex())) : FindIndex(entry->GetEntryPath());
    CheckTerminated();
    const std::wstring path = GetPathFromIDListOrThrow(*m_location);
    // Refused before a password is asked for or a byte extracted; a size
    // that lies, or none, meets the sink's ceiling instead.
    auto sink = std::make_shared<CEntrySink>(path, GetPath(index), this);
    sink->Expect(PropertyOr(SizeProperty, m_archive, index, UINT64{0}));

    ATL::CComPtr<lzma::IArchiveExtractCallback> callbackRef;
    CLzmaExtractCallback* callback = CreateComObject<CLzmaExtractCallback>(
        callbackRef, L"CLzmaExtractCallback", L"CLzmaExtractCallback -> IArchiveExtractCallback");
    callback->SetItem(m_archive, index, sink);
    callback->SetPasswordSource(CPasswordManager::GetInstance(), path);
    callback->SetCanceller(this);
    // Asks for one index, with test mode 0 so that the data is really delivered to the callback.
    const HRESULT hr = Required(m_archive, L"IInArchive::Extract")->Extract(&index, 1, 0, callbackRef);
    // The call and the item fail separately: Extract can return S_OK although the item's checksum
    // or password was wrong, so both results must be good.
    const INT32 result = callback->GetOperationResult();
    if (hr != S_OK || result != lzma::kOperationOk) {
        // A password that did not open the item must not be offered again.
        if (callback->GavePassword())
            ForgetPassword(path);
        // Why the sink stopped the library: a cancel, the ceiling.
        sink->RethrowFailure();
        CheckTerminated();
        // With S_OK here the failure can only be the item's own result, which the last throw
        // reports.
        if (hr != S_OK)
            ThrowLzmaArchiveError(hr, L"IInArchive::Extract", path);
        ThrowLzmaItemError(result, L"IInArchive::Extract", path);
    }
    CheckTerminated();
    // Reached only after a complete extraction, so the caller's stream is not set to partial data.
    sink->TakeStream(stream);
}

const wchar_t* CArchiverFactoryLzma::GetName() const
{
    return m_handler->GetName().c_str();
}

std::shared_ptr<CArchiver> CArchiverFactoryLzma::CreateArchiver() const
{
    ATL::CComPtr<lzma::IInArchive> archive;
    // Attach takes over the reference that comes with the new object. Assigning the pointer would
    // add a second one, and the object would never be freed.
    archive.Attach(static_cast<lzma::IInArchive*>(m_handler->CreateArchive()));
    return std::make_shared<CArchiverLzma>(archive);
}

int CArchiverFactoryLzma::IsSupported(const CItemIDListHandle&, const std::wstring&, const std::wstring& extension,
                                      const BYTE* header, size_t headerLength) const
{
    bool known = false;
    // The comparison ignores case, so "7Z" matches a format that lists "7z".
    for (const std::wstring& candidate : m_handler->GetExtensions())
        known = known || CompareStringOrdinal(candidate.c_str(), -1, extension.c_str(), -1, TRUE) == CSTR_EQUAL;
    if (!known)
        return ARCHIVER_UNSUPPORTED;
    // The manager's first pass gives no header, and its second gives length 0 for an empty file.
    // Neither can confirm the format, so the extension alone leaves it unsure.
    if (!header || headerLength == 0)
        return ARCHIVER_MAYBE;
    // Only 1 is a sure match. An answer of 2 keeps the format as a candidate, which the manager
    // takes if no factory is sure.
    switch (m_handler->IsArc(header, headerLength)) {
    case 1: return ARCHIVER_SUPPORTED;
    case 2: return ARCHIVER_MAYBE;
    default: return ARCHIVER_UNSUPPORTED;
    }
}
