/*
 * Answers the archive library's calls while it opens an archive or extracts one entry. Passwords
 * come from the cache named by SetPasswordSource. For extraction, SetItem must choose the entry
 * and sink first; GetStream then gives the library a stream that feeds the sink, and
 * SetOperationResult keeps the outcome for the caller.
 */
#include "archive/LzmaCallbacks.h"

#include "archive/LzmaStreams.h"
#include "archive/PasswordManager.h"
#include "atl/AtlException.h"
#include "imaging/ComObjectCreate.h"

void CLzmaCryptGetPassword::SetPasswordSource(CPasswordManager* cache, std::wstring archivePath)
{
    m_cache = cache;
    m_archivePath = std::move(archivePath);
}

HRESULT CLzmaCryptGetPassword::CryptoGetTextPassword(BSTR* password)
{
    if (!password)
        return E_POINTER;
    *password = nullptr;
    if (!m_cache)
        return E_ABORT;
    // The password lookup may throw, and an exception must not cross the COM boundary into the
    // library.
    const HRESULT hr = ATL::AtlGuardComMethod([&]() -> HRESULT {
        bool cancelled = false;
        const std::wstring text =
            m_cache->GetPassword(m_archivePath, std::wstring(), PASSWORD_ASK_ONLY, cancelled, m_canceller);
        if (cancelled) {
            // A missing cache also ends in E_ABORT, so this flag is what tells the caller that the
            // user declined.
            m_declined = true;
            return E_ABORT;
        }
        *password = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
        if (!*password)
            return E_OUTOFMEMORY;
        m_gavePassword = true;
        return S_OK;
    });
    // Whatever failed, the library hears that no password was given.
    return FAILED(hr) && hr != E_OUTOFMEMORY ? E_ABORT : hr;
}

void CLzmaExtractCallback::SetItem(lzma::IInArchive* archive, UINT32 index, std::shared_ptr<CEntrySink> sink)
{
    m_archive = archive;
    m_index = index;
    m_sink = std::move(sink);
}

STDMETHODIMP CLzmaExtractCallback::GetStream(UINT32 index, lzma::ISequentialOutStream** outStream, INT32 askMode)
{
    return ATL::AtlGuardComMethod([&]() -> HRESULT {
        if (!outStream)
            return E_POINTER;
        *outStream = nullptr;
        // In other modes the library gets a null stream with S_OK, meaning that no output is
        // wanted.
        if (askMode != lzma::kAskExtract)
            return S_OK;
        if (index != m_index)
            return E_INVALIDARG;
        if (!m_archive)
            return E_POINTER;
        PROPVARIANT isDir;
        PropVariantInit(&isDir);
        const HRESULT hr = m_archive->GetProperty(index, lzma::kpidIsDir, &isDir);
        // An entry without this property, or with one of another type, counts as a file.
        const bool directory = isDir.vt == VT_BOOL && isDir.boolVal != VARIANT_FALSE;
        PropVariantClear(&isDir);
        // Tested only after the variant is cleared, so the failure path releases it too.
        if (FAILED(hr))
            return E_FAIL;
        if (directory)
            return S_OK;
        return CreateItemStream(outStream);
    });
}

HRESULT CLzmaExtractCallback::CreateItemStream(lzma::ISequentialOutStream** outStream)
{
    // Owns the stream until Detach passes the reference to the library, so a throw before that
    // leaks nothing.
    ATL::CComPtr<lzma::ISequentialOutStream> out;
    CreateComObject<CLzmaOutStream>(out, L"CLzmaOutStream", L"CLzmaOutStream -> ISequentialOutStream")->SetSink(m_sink);
    *outStream = out.Detach();
    return S_OK;
}

STDMETHODIMP CLzmaExtractCallback::SetOperationResult(INT32 result)
{
    // S_OK is returned even for a bad result, so the caller must read GetOperationResult after
    // extracting.
    m_result = result;
    return S_OK;
}
