/*
 * Implements a small data object over two parallel vectors, formats and memory blocks, and builds
 * a file-list object on top of it. SetData takes over the caller's block, GetData hands out a
 * fresh copy, and Clear frees what is stored, at the latest in the destructor. Find yields one
 * index that serves both vectors, so they must change together. CreateDropFilesObject fills such
 * an object through the same SetData and gives up its own block only once that has succeeded.
 */
#include "shell/SimpleDataObject.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/imaging.h"
#include "resources/strings/shell.h"
#include "shell/DropFormats.h"

#include <urlmon.h>

#include <cstring>

namespace {

// The target device is compared by pointer, not by the contents of the structure.
bool IsSameFormat(const FORMATETC& a, const FORMATETC& b, bool matchMediumType)
{
    return a.cfFormat == b.cfFormat && a.ptd == b.ptd && a.dwAspect == b.dwAspect && a.lindex == b.lindex &&
           (!matchMediumType || a.tymed == b.tymed);
}

// A new movable block holding a copy of the source block.
HGLOBAL CopyBlock(HGLOBAL source)
{
    // This is the allocated size, which can be larger than the size once asked for, so the copy
    // may carry extra bytes at its end.
    const SIZE_T size = ::GlobalSize(source);
    const void* from = ::GlobalLock(source);
    if (!from)
        return nullptr;
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    void* to = copy ? ::GlobalLock(copy) : nullptr;
    if (to) {
        std::memcpy(to, from, size);
        ::GlobalUnlock(copy);
    } else if (copy) {
        ::GlobalFree(copy);
        // A copy that could not be locked is freed above, so the caller gets either a filled block
        // or null.
        copy = nullptr;
    }
    ::GlobalUnlock(source);
    return copy;
}

}  // namespace

CSimpleDataObject::~CSimpleDataObject()
{
    Clear();
}

void CSimpleDataObject::CreateInstance(ATL::CComPtr<IDataObject>& object)
{
    // The query below writes straight into the pointer, so an old reference must be gone first. On
    // failure the caller is left with null.
    object.Release();
    ATL::CComObject<CSimpleDataObject>* created = nullptr;
    const HRESULT hr = ATL::CComObject<CSimpleDataObject>::CreateInstance(&created);
    if (FAILED(hr))
        ThrowComCreateError(hr, L"CSimpleDataObject");
    // A new CComObject starts with a reference count of zero. This temporary reference keeps it
    // alive during the query; the Release after it leaves the caller's reference as the only one,
    // or destroys the object if the query failed.
    created->AddRef();
    const HRESULT cast = created->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&object));
    created->Release();
    if (FAILED(cast))
        ThrowErrorHr(IDS_FAILED_CAST_COM_OBJECT, cast, L"CSimpleDataObject -> IDataObject");
}

int CSimpleDataObject::Find(const FORMATETC& format, bool matchMediumType) const
{
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (IsSameFormat(m_formats[i], format, matchMediumType))
            return static_cast<int>(i);
    }
    return -1;
}

STDMETHODIMP CSimpleDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_POINTER;
    const int index = Find(*format, true);
    if (index < 0)
        return DV_E_FORMATETC;
    const STGMEDIUM& stored = m_media[static_cast<size_t>(index)];
    if (stored.tymed != TYMED_HGLOBAL)
        return E_NOTIMPL;
    // The caller gets a block of its own to free, and the stored one stays for further requests.
    HGLOBAL copy = CopyBlock(stored.hGlobal);
    if (!copy)
        return E_OUTOFMEMORY;
    *medium = STGMEDIUM{};
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    return S_OK;
}

STDMETHODIMP CSimpleDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CSimpleDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_POINTER;
    // Uses the same match as GetData, so both agree on which formats are present.
    return Find(*format, true) < 0 ? DV_E_FORMATETC : S_OK;
}

STDMETHODIMP CSimpleDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CSimpleDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    // The block is stored as it is, not copied, so the caller must hand it over with release set.
    // A block with its own pUnkForRelease is refused, since ReleaseStgMedium would then not free
    // the memory itself. On this error the caller still owns the medium.
    if (!format || !medium || !release || format->tymed != TYMED_HGLOBAL || medium->tymed != TYMED_HGLOBAL ||
        !medium->hGlobal || medium->pUnkForRelease)
        return E_INVALIDARG;
    return ATL::AtlGuardComMethod([&]() -> HRESULT {
        const int index = Find(*format, true);
        if (index < 0) {
            // Room first, so that a failed append leaves the caller owning its block.
            m_formats.reserve(m_formats.size() + 1);
            m_media.reserve(m_media.size() + 1);
            // With room reserved in both vectors neither append can throw, so their lengths stay
            // equal.
            m_formats.push_back(*format);
            m_media.push_back(*medium);
            return S_OK;
        }
        ::ReleaseStgMedium(&m_media[static_cast<size_t>(index)]);
        m_formats[static_cast<size_t>(index)] = *format;
        // Overwrites the medium just released; if the old handle stayed here, Clear would free it
        // a second time.
        m_media[static_cast<size_t>(index)] = *medium;
        return S_OK;
    });
}

STDMETHODIMP CSimpleDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (!formats)
        return E_POINTER;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_INVALIDARG;
    // Without entries there is no format array to build the enumerator on.
    if (m_formats.empty())
        return E_NOTIMPL;
    return ::CreateFormatEnumerator(static_cast<UINT>(m_formats.size()), m_formats.data(), formats);
}

STDMETHODIMP CSimpleDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CSimpleDataObject::DUnadvise(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CSimpleDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return E_NOTIMPL;
}

void CSimpleDataObject::Clear()
{
    // The vector holds plain structures whose destruction frees no memory block, so each medium is
    // released before the vectors are emptied.
    for (STGMEDIUM& medium : m_media)
        ::ReleaseStgMedium(&medium);
    m_media.clear();
    m_formats.clear();
}

void CreateDropFilesObject(const CStringList& paths, ATL::CComPtr<IDataObject>& object)
{
    std::wstring text;
    MakeDoubleNullList(paths, text);
    CGlobalMemory block;
    CheckDropFilesResult(CreateDropFiles(block, text));
    ATL::CComPtr<IDataObject> data;
    CSimpleDataObject::CreateInstance(data);
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block.Get();
    const HRESULT hr = data->SetData(&format, &medium, TRUE);
    // Else the caller would put an object without files on the clipboard.
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_DATA_OBJECT, hr);
    // The data object owns the memory from here on, so the local owner must let go of it. When
    // SetData fails, the throw above comes first and the block keeps its owner.
    block.Detach();
    object = data;
}
