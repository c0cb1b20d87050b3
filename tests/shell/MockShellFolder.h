#pragma once

// Wine's shell shows no archive as a folder and never fails a comparison or
// answers a name as an offset, so those cases run against this folder.

#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

namespace shell_test {

// A one-item list whose payload is the name's characters.
CItemIDList MakeNamedItem(const std::wstring& name);
std::wstring NameOfItem(LPCITEMIDLIST item);

class CMockShellFolder : public IShellFolder
{
public:
    struct Child
    {
        SFGAOF attributes = 0;
        CMockShellFolder* folder = nullptr;  // borrowed; bound with BindToObject
    };

    enum class NameKind { Wide, Offset, Ansi };

    CMockShellFolder() = default;
    virtual ~CMockShellFolder() = default;

    void AddChild(const std::wstring& name, SFGAOF attributes = 0, CMockShellFolder* folder = nullptr)
    {
        m_children[name] = Child{attributes, folder};
    }

    // Parsed with a navigation bind context, the name gives the alias's item.
    void AddNavigationAlias(const std::wstring& name, const std::wstring& alias) { m_aliases[name] = alias; }

    NameKind nameKind = NameKind::Wide;
    // a, b → a negative, zero or positive order, or kCompareFails.
    static constexpr int kCompareFails = INT_MIN;
    std::function<int(const std::wstring&, const std::wstring&)> compare;
    int compareCalls = 0;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }

    STDMETHOD(ParseDisplayName)(HWND, IBindCtx*, LPWSTR name, ULONG* eaten, PIDLIST_RELATIVE* item,
                                ULONG* attributes) override;
    STDMETHOD(EnumObjects)(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    STDMETHOD(BindToObject)(PCUIDLIST_RELATIVE item, IBindCtx*, REFIID iid, void** out) override;
    STDMETHOD(BindToStorage)(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHOD(CompareIDs)(LPARAM, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) override;
    STDMETHOD(CreateViewObject)(HWND, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHOD(GetAttributesOf)(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override;
    STDMETHOD(GetUIObjectOf)(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override { return E_NOTIMPL; }
    STDMETHOD(GetDisplayNameOf)(PCUITEMID_CHILD item, SHGDNF, STRRET* name) override;
    STDMETHOD(SetNameOf)(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override { return E_NOTIMPL; }

private:
    ULONG m_refs = 1;  // lives on the test's stack
    std::map<std::wstring, Child> m_children;
    std::map<std::wstring, std::wstring> m_aliases;
};

}  // namespace shell_test
