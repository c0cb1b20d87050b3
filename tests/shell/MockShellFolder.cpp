/*
 * Implements a shell folder in memory, with its children in a map from name to attributes and a
 * borrowed subfolder. An item carries the child's name as its payload: parsing makes such an item,
 * and the other methods read the name back from it. A test adds the children first, and sets the
 * compare function before anything calls CompareIDs.
 */
#include "MockShellFolder.h"

#include <cstring>

namespace shell_test {

// Lays out a size field, the characters without a null, and room for the empty item that ends a
// list. With two-byte characters "ab" gives a size field of 6 in a block of 8 bytes.
CItemIDList MakeNamedItem(const std::wstring& name)
{
    const size_t payload = name.size() * sizeof(wchar_t);
    CItemIDList item;
    item.Allocate(sizeof(USHORT) + payload + sizeof(USHORT));
    // The size counts itself and the name but not the end of the list.
    const USHORT count = static_cast<USHORT>(sizeof(USHORT) + payload);
    std::memcpy(item.Get(), &count, sizeof(count));
    std::memcpy(reinterpret_cast<BYTE*>(item.Get()) + sizeof(USHORT), name.data(), payload);
    return item;
}

// Reads the first item of a list. The name's length follows from the size field: 6 gives (6 - 2) /
// 2 = 2 characters. The bytes are copied because items need not be aligned.
std::wstring NameOfItem(LPCITEMIDLIST item)
{
    USHORT count;
    std::memcpy(&count, item, sizeof(count));
    std::wstring name((count - sizeof(USHORT)) / sizeof(wchar_t), L'\0');
    std::memcpy(name.data(), reinterpret_cast<const BYTE*>(item) + sizeof(USHORT), name.size() * sizeof(wchar_t));
    return name;
}

STDMETHODIMP CMockShellFolder::QueryInterface(REFIID iid, void** out)
{
    if (iid != IID_IUnknown && iid != IID_IShellFolder) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IShellFolder*>(this);
    AddRef();
    return S_OK;
}

namespace {

// An object under the key is enough; its mode is not asked. GetObjectParam hands over a reference,
// which is released at once.
bool AsksForNavigation(IBindCtx* context)
{
    IUnknown* mode = nullptr;
    if (!context || FAILED(context->GetObjectParam(const_cast<LPOLESTR>(STR_BIND_FOLDER_ENUM_MODE), &mode)))
        return false;
    mode->Release();
    return true;
}

}  // namespace

STDMETHODIMP CMockShellFolder::ParseDisplayName(HWND, IBindCtx* context, LPWSTR text, ULONG* eaten,
                                                PIDLIST_RELATIVE* item, ULONG* attributes)
{
    *item = nullptr;
    if (eaten)
        *eaten = 0;
    std::wstring name = text;
    const auto alias = m_aliases.find(name);
    // The item then carries the alias's name, so later calls look up that child. The alias must
    // therefore have been added as a child too.
    if (alias != m_aliases.end() && AsksForNavigation(context))
        name = alias->second;
    const auto found = m_children.find(name);
    if (found == m_children.end())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // On entry the value holds the attributes asked for; those the child lacks are cleared.
    if (attributes)
        *attributes &= found->second.attributes;
    *item = MakeNamedItem(name).Detach();
    return S_OK;
}

STDMETHODIMP CMockShellFolder::BindToObject(PCUIDLIST_RELATIVE item, IBindCtx*, REFIID iid, void** out)
{
    *out = nullptr;
    const auto found = m_children.find(NameOfItem(item));
    if (found == m_children.end() || !found->second.folder)
        return E_FAIL;
    // QueryInterface adds the reference that the caller has to release.
    return found->second.folder->QueryInterface(iid, out);
}

STDMETHODIMP CMockShellFolder::CompareIDs(LPARAM, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b)
{
    // Counted before comparing, so calls that fail count too.
    ++compareCalls;
    const int order = compare(NameOfItem(a), NameOfItem(b));
    // Must be tested before the cast: the low 16 bits of INT_MIN are 0, which would read as equal.
    if (order == kCompareFails)
        return E_FAIL;
    // The order is returned as a signed short in the low word of a success code: -1 becomes
    // 0x0000FFFF.
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(static_cast<short>(order)));
}

STDMETHODIMP CMockShellFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes)
{
    // What is left are the attributes common to all the items; with no items the value stays as it
    // came.
    for (UINT i = 0; i < count; ++i) {
        const auto found = m_children.find(NameOfItem(items[i]));
        if (found == m_children.end())
            return E_INVALIDARG;
        *attributes &= found->second.attributes;
    }
    return S_OK;
}

STDMETHODIMP CMockShellFolder::GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF, STRRET* name)
{
    const std::wstring text = NameOfItem(item);
    switch (nameKind) {
    case NameKind::Wide:
        name->uType = STRRET_WSTR;
        // The receiver of the STRRET frees this memory, hence the COM allocator.
        name->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
        std::memcpy(name->pOleStr, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        return S_OK;
    case NameKind::Offset:
        name->uType = STRRET_OFFSET;
        name->uOffset = 0;
        return S_OK;
    case NameKind::Ansi:
        name->uType = STRRET_CSTR;
        // Runs up to and including size() to write the null. Each character is narrowed to one
        // byte, so this kind suits ASCII names shorter than MAX_PATH.
        for (size_t i = 0; i <= text.size(); ++i)
            name->cStr[i] = static_cast<char>(i < text.size() ? text[i] : 0);
        return S_OK;
    }
    return E_FAIL;
}

}  // namespace shell_test
