#pragma once

#include "archive/LzmaInterfaces.h"
#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "imaging/GlobalMemory.h"

#include <string>

class CPasswordManager;

// Answers the library's password questions from the password cache, which
// may prompt the user. Without a cache the answer is E_ABORT.
class CLzmaCryptGetPassword
{
public:
    virtual ~CLzmaCryptGetPassword() = default;

    void SetPasswordSource(CPasswordManager* cache, std::wstring archivePath);
    virtual HRESULT CryptoGetTextPassword(BSTR* password);

    // Whether the library was given a password.
    bool GavePassword() const { return m_gavePassword; }
    const std::wstring& GetArchivePath() const { return m_archivePath; }

private:
    CPasswordManager* m_cache = nullptr;
    std::wstring m_archivePath;
    bool m_gavePassword = false;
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
    STDMETHOD(SetCompleted)(const UINT64*, const UINT64*) override { return S_OK; }
    STDMETHOD(CryptoGetTextPassword)(BSTR* password) override
    {
        return CLzmaCryptGetPassword::CryptoGetTextPassword(password);
    }
};

// Receives the bytes of one item into a growable memory block.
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

    void SetItem(lzma::IInArchive* archive, UINT32 index);

    STDMETHOD(SetTotal)(UINT64) override { return S_OK; }
    STDMETHOD(SetCompleted)(const UINT64*) override { return S_OK; }
    STDMETHOD(GetStream)(UINT32 index, lzma::ISequentialOutStream** outStream, INT32 askMode) override;
    STDMETHOD(PrepareOperation)(INT32) override { return S_OK; }
    // Kept: a wrong password or damaged data must not pass for the item.
    STDMETHOD(SetOperationResult)(INT32 result) override;
    STDMETHOD(CryptoGetTextPassword)(BSTR* password) override
    {
        return CLzmaCryptGetPassword::CryptoGetTextPassword(password);
    }

    INT32 GetOperationResult() const { return m_result; }
    // Null when the library asked for no stream (a folder or a skipped item).
    CGlobalMemory& GetMemory() { return m_memory; }

private:
    HRESULT CreateItemStream(lzma::ISequentialOutStream** outStream);

    ATL::CComPtr<lzma::IInArchive> m_archive;
    UINT32 m_index = 0;
    CGlobalMemory m_memory;
    INT32 m_result = lzma::kOperationOk;
};
