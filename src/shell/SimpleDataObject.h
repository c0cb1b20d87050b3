#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "foundation/FileBuffer.h"

#include <objidl.h>

#include <vector>

// A minimal data object: formats, each with one global memory block that the
// object owns and hands out as copies. Used where the shell cannot supply a
// data object, above all to offer files as CF_HDROP.
class CSimpleDataObject : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IDataObject
{
public:
    BEGIN_COM_MAP(CSimpleDataObject)
    COM_INTERFACE_ENTRY(IDataObject)
    END_COM_MAP()

    virtual ~CSimpleDataObject();

    // One reference for the caller; IDS_FAILED_CREATE_COM_OBJECT /
    // IDS_FAILED_CAST_COM_OBJECT on failure.
    static void CreateInstance(ATL::CComPtr<IDataObject>& object);

    STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHOD(QueryGetData)(FORMATETC* format) override;
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* in, FORMATETC* out) override;
    // Takes only global memory handed over with release set.
    STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHOD(DUnadvise)(DWORD connection) override;
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA** advises) override;

    void Clear();

private:
    // The entry equal to the format (medium type included), or -1.
    int Find(const FORMATETC& format, bool matchMediumType) const;

    std::vector<FORMATETC> m_formats;
    // Parallel to m_formats; every medium is TYMED_HGLOBAL and owned here.
    std::vector<STGMEDIUM> m_media;
};

// A data object offering the paths as CF_HDROP. Throws IDS_FAILED_CREATE_HDROP
// when the file list cannot be made, IDS_FAILED_CREATE_DATA_OBJECT when the
// object does not take it.
void CreateDropFilesObject(const CStringList& paths, ATL::CComPtr<IDataObject>& object);
