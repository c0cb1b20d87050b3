#pragma once

#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"
#include "shell/ShellFolder.h"
#include "shell/SimpleDataObject.h"

#include <oleidl.h>

#include <string>
#include <vector>

namespace fvt_test {

// An item's drop target that records the calls and key states it gets and
// answers DROPEFFECT_COPY: the shell's folder target under Wine copies
// nothing, so drop logic is checked against this one. It lives on the
// test's stack; its count only shows that nothing still holds it.
class CRecordingDropTarget : public IDropTarget
{
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDropTarget)
            return E_NOINTERFACE;
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(DragEnter)(IDataObject*, DWORD keys, POINTL, DWORD* effect) override
    {
        return Record(L"enter", keys, effect);
    }
    STDMETHOD(DragOver)(DWORD keys, POINTL, DWORD* effect) override { return Record(L"over", keys, effect); }
    STDMETHOD(DragLeave)() override { return Record(L"leave", 0, nullptr); }
    STDMETHOD(Drop)(IDataObject*, DWORD keys, POINTL, DWORD* effect) override
    {
        return Record(L"drop", keys, effect);
    }

    HRESULT Record(const std::wstring& call, DWORD keys, DWORD* effect)
    {
        m_calls.push_back(call);
        if (effect) {
            m_keys.push_back(keys);
            *effect = DROPEFFECT_COPY;
        }
        return S_OK;
    }

    ULONG m_refs = 0;
    std::vector<std::wstring> m_calls;
    std::vector<DWORD> m_keys;  // of each call but DragLeave
};

// Hands block to the data object as an HGLOBAL medium of the format, which
// then owns it; a refused block is freed.
inline HRESULT AddGlobalMedium(IDataObject* object, CLIPFORMAT format, HGLOBAL block)
{
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    const HRESULT hr = object->SetData(&etc, &medium, TRUE);
    if (FAILED(hr))
        ::GlobalFree(block);
    return hr;
}

// A data object offering the paths as CF_HDROP, as a file manager's drag.
inline ATL::CComPtr<IDataObject> MakeFileDropData(const CStringList& paths)
{
    ATL::CComPtr<IDataObject> data;
    CreateDropFilesObject(paths, data);
    return data;
}

// The shell's own data object of one file, as a drag out of a folder window
// carries; empty when the shell gives none.
inline ATL::CComPtr<IDataObject> ShellDataObjectOf(const std::wstring& path)
{
    CItemIDList file;
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    ATL::CComPtr<IDataObject> data;
    if (SUCCEEDED(file.ParseDisplayName(path)) && SUCCEEDED(BindToParent(file, parent, &child))
        && FAILED(GetChildrenDataObject(parent, {child}, data)))
        data.Release();
    return data;
}

}  // namespace fvt_test
