#pragma once

#include "archive/LzmaInterfaces.h"
#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "foundation/Terminable.h"

#include <memory>
#include <string>

class CEntrySink;
class CPasswordManager;

// Answers the library's password questions from the password cache, which
// may prompt the user, and its progress reports with E_ABORT once the
// canceller (may be null) stops the work. Without a cache a password
// question is answered E_ABORT.
class CLzmaCryptGetPassword
{
public:
    virtual ~CLzmaCryptGetPassword() = default;

    void SetPasswordSource(CPasswordManager* cache, std::wstring archivePath);
    void SetCanceller(const CTerminable* canceller) { m_canceller = canceller; }
    virtual HRESULT CryptoGetTextPassword(BSTR* password);

    // Whether the library was given a password.
    bool GavePassword() const { return m_gavePassword; }
    // Whether the user declined the prompt.
    bool WasDeclined() const { return m_declined; }
    const std::wstring& GetArchivePath() const { return m_archivePath; }

protected:
    HRESULT Progress() const { return m_canceller && m_canceller->IsTerminated() ? E_ABORT : S_OK; }

private:
    CPasswordManager* m_cache = nullptr;
    std::wstring m_archivePath;
    const CTerminable* m_canceller = nullptr;
    bool m_gavePassword = false;
    bool m_declined = false;
};

class CLzmaOpenCallback : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                          public CLzmaCryptGetPassword,
                          public lzma::IArchiveOpenCallback,
                          public lzma::ICryptoGetTextPassword
{
public:
    BEGIN_COM_MAP(CLzmaOpenCallback)
    COM_INTERFACE_ENTRY(lzma::IArchiveOpenCallback)
    COM_INTERFACE_ENTRY(lzma::ICryptoGetTextPassword)
    END_COM_MAP()

    STDMETHOD(SetTotal)(const UINT64*, const UINT64*) override { return S_OK; }
    STDMETHOD(SetCompleted)(const UINT64*, const UINT64*) override { return Progress(); }
    STDMETHOD(CryptoGetTextPassword)(BSTR* password) override
    {
        return CLzmaCryptGetPassword::CryptoGetTextPassword(password);
    }
};

// Hands the bytes of one item to its sink.
class CLzmaExtractCallback : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>,
                             public CLzmaCryptGetPassword,
                             public lzma::IArchiveExtractCallback,
                             public lzma::ICryptoGetTextPassword
{
public:
    BEGIN_COM_MAP(CLzmaExtractCallback)
    COM_INTERFACE_ENTRY(lzma::IArchiveExtractCallback)
    COM_INTERFACE_ENTRY(lzma::ICryptoGetTextPassword)
    END_COM_MAP()

    void SetItem(lzma::IInArchive* archive, UINT32 index, std::shared_ptr<CEntrySink> sink);

    STDMETHOD(SetTotal)(UINT64) override { return S_OK; }
    STDMETHOD(SetCompleted)(const UINT64*) override { return Progress(); }
    STDMETHOD(GetStream)(UINT32 index, lzma::ISequentialOutStream** outStream, INT32 askMode) override;
    STDMETHOD(PrepareOperation)(INT32) override { return S_OK; }
    // Kept: a wrong password or damaged data must not pass for the item.
    STDMETHOD(SetOperationResult)(INT32 result) override;
    STDMETHOD(CryptoGetTextPassword)(BSTR* password) override
    {
        return CLzmaCryptGetPassword::CryptoGetTextPassword(password);
    }

    INT32 GetOperationResult() const { return m_result; }

private:
    HRESULT CreateItemStream(lzma::ISequentialOutStream** outStream);

    ATL::CComPtr<lzma::IInArchive> m_archive;
    UINT32 m_index = 0;
    // Written by the stream the library asks for; empty when it asks for
    // none (a folder or a skipped item).
    std::shared_ptr<CEntrySink> m_sink;
    INT32 m_result = lzma::kOperationOk;
};
