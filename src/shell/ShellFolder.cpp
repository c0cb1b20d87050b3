/*
 * Wraps the shell's folder interfaces: it binds folders, reads names, paths and attributes of
 * items, looks children up by name, and compares and creates item identifier lists. Several
 * operations come in two forms, one that returns the HRESULT and an OrThrow one that calls it and
 * turns a failure into an error with a message. A child is given relative to the folder passed
 * with it, while lists that are bound, compared or turned into paths start at the desktop. The
 * searches for a child report a missing one as S_FALSE, which SUCCEEDED lets through, so their
 * callers have to compare with S_OK.
 */
#include "shell/ShellFolder.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "resources/strings/shell.h"

#include <cstring>

namespace {

const wchar_t kUnknownName[] = L"(Unknown name)";

// The longest path the wide file functions take.
constexpr DWORD kMaxLongPath = 32768;

// Converts at most MAX_PATH bytes, the size of the STRRET buffer the text comes from, so a name
// that fills it without a terminator is not read past its end. On failure the text is empty.
HRESULT AnsiToWide(const char* ansi, std::wstring& text)
{
    const int length = static_cast<int>(strnlen(ansi, MAX_PATH));
    text.assign(static_cast<size_t>(length) + 1, L'\0');
    const int written = ::MultiByteToWideChar(CP_THREAD_ACP, 0, ansi, length, text.data(), length + 1);
    // The conversion also returns 0 for an empty input, which is no failure here but an empty
    // name.
    if (written == 0 && length != 0) {
        text.clear();
        return HRESULT_FROM_WIN32(::GetLastError());
    }
    text.resize(static_cast<size_t>(written));
    return S_OK;
}

// Each byte one character: extensions are compared as ASCII only.
std::wstring ExtensionOfAnsi(const char* name)
{
    // The last dot counts: "a.tar.gz" gives "gz", and a name without a dot gives an empty
    // extension. The cast to unsigned char below keeps bytes from 0x80 up from being sign-extended
    // into other characters.
    const char* dot = std::strrchr(name, '.');
    std::wstring extension;
    for (const char* c = dot ? dot + 1 : ""; *c; ++c)
        extension += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return extension;
}

}  // namespace

HRESULT GetDesktopFolder(ATL::CComPtr<IShellFolder>& folder)
{
    return ::SHGetDesktopFolder(&folder);
}

void GetDesktopFolderOrThrow(ATL::CComPtr<IShellFolder>& folder)
{
    const HRESULT hr = GetDesktopFolder(folder);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_DESKTOP_FOLDER_OBJECT, hr);
}

// A quick test on the size of the list alone, without asking the shell: from 2 * (260 - 8) = 504
// bytes up the path may be long. True is a "perhaps", not a promise that the list has a path.
bool MayNameLongPath(const CItemIDListHandle& list)
{
    // Each character of a path, but for a few of its root, has two bytes in
    // the items, and each separator stands for an item of two bytes at least.
    return !list.IsNull() && list.GetSize() >= 2 * (MAX_PATH - 8);
}

void BindToFolderOrThrow(ATL::CComPtr<IShellFolder>& folder, const CItemIDListHandle& list)
{
    const HRESULT hr = BindToFolder(list, folder);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT, hr);
}

// On success lastItem points into list itself: it must not be freed and is good only as long as
// the list is.
HRESULT BindToParent(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder, LPCITEMIDLIST* lastItem)
{
    return ::SHBindToParent(list, IID_IShellFolder, reinterpret_cast<void**>(&folder), lastItem);
}

void BindToParentOrThrow(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder, LPCITEMIDLIST* lastItem)
{
    const HRESULT hr = BindToParent(list, folder, lastItem);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_SHELL_FOLDER_OBJECT, hr);
}

// A null child or folder is refused before text is touched; from then on text is cleared, so a
// failing folder leaves it empty.
HRESULT GetDisplayNameOf(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags, std::wstring& text)
{
    if (!child)
        return E_FAIL;
    if (!folder)
        return E_HANDLE;
    text.clear();
    STRRET name{};
    const HRESULT hr = folder->GetDisplayNameOf(child, flags, &name);
    if (FAILED(hr))
        return hr;
    switch (name.uType) {
    case STRRET_WSTR:
        // The folder allocated this string and the caller has to free it, so it is copied first. A
        // null pointer counts as an empty name.
        if (name.pOleStr) {
            text = name.pOleStr;
            ::CoTaskMemFree(name.pOleStr);
        }
        return S_OK;
    case STRRET_OFFSET:
        return E_FAIL;
    case STRRET_CSTR:
        return AnsiToWide(name.cStr, text);
    default:
        return S_OK;
    }
}

std::wstring GetChildDisplayNameOrThrow(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags)
{
    std::wstring name;
    const HRESULT hr = GetDisplayNameOf(folder, child, flags, name);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_FOLDER_ITEM_NAME, hr);
    return name;
}

// For callers that need something to show in any case: the error is caught in err, and a nonzero
// id there selects the placeholder.
std::wstring GetChildDisplayNameSafe(IShellFolder* folder, LPCITEMIDLIST child)
{
    std::wstring name;
    CSimpleErr err;
    InvokeCapturingError(err, [&] { name = GetChildDisplayNameOrThrow(folder, child, SHGDN_INFOLDER); });
    return err.m_id != 0 ? std::wstring(kUnknownName) : name;
}

// Gives the extension without its dot; a name without a dot succeeds with an empty one. The
// parsing name is asked for because the plain display name may have its extension hidden by the
// user's settings.
HRESULT GetExtensionOfChild(IShellFolder* folder, LPCITEMIDLIST child, std::wstring& extension)
{
    extension.clear();
    if (!folder || !child)
        return E_HANDLE;
    STRRET name{};
    const HRESULT hr = folder->GetDisplayNameOf(child, kShgdnInFolderParsing, &name);
    if (FAILED(hr))
        return hr;
    switch (name.uType) {
    case STRRET_WSTR: {
        if (!name.pOleStr)
            return E_FAIL;
        // The extension has to be copied out before the string it points into is freed below.
        const wchar_t* dot = std::wcsrchr(name.pOleStr, L'.');
        if (dot)
            extension = dot + 1;
        ::CoTaskMemFree(name.pOleStr);
        return S_OK;
    }
    case STRRET_OFFSET:
        // The name lies inside the item itself, uOffset bytes from its start.
        extension = ExtensionOfAnsi(reinterpret_cast<const char*>(child) + name.uOffset);
        return S_OK;
    case STRRET_CSTR:
        extension = ExtensionOfAnsi(name.cStr);
        return S_OK;
    default:
        return E_FAIL;
    }
}

namespace {

// The shell's path of the list, as long as its buffer lets it be.
HRESULT GetShellPathFromIDList(const CItemIDListHandle& list, std::wstring& path)
{
    path.clear();
    if (list.IsNull())
        return E_FAIL;
    // The call cannot tell a buffer too small from an item without a path:
    // a long path gets the second try.
    for (const DWORD size : {DWORD{MAX_PATH}, kMaxLongPath}) {
        std::wstring buffer(size, L'\0');
        if (::SHGetPathFromIDListEx(list, buffer.data(), size, GPFIDL_DEFAULT)) {
            // The buffer was filled with zeros to its full size; this cuts it to the characters
            // before the first one.
            buffer.resize(wcsnlen(buffer.c_str(), size));
            path = std::move(buffer);
            return S_OK;
        }
    }
    return E_FAIL;
}

}  // namespace

// Gets the path from the shell and mends one that may have been cut. With MAX_PATH 260, paths of
// up to 258 characters are returned as they come. From 259 on, the path is built anew from the
// parent's path, found by calling this function again, and the item's parsing name. Every call
// drops one item, so the recursion ends at a short enough path or an empty list.
HRESULT GetPathFromIDList(const CItemIDListHandle& list, std::wstring& path)
{
    const HRESULT hr = GetShellPathFromIDList(list, path);
    // The shell under Wine cuts a path at MAX_PATH - 1 characters without a
    // word: one that long is joined again from the parent's whole path and
    // the item's own name.
    if (FAILED(hr) || path.size() < MAX_PATH - 1 || list.IsEmpty())
        return hr;
    ATL::CComPtr<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    std::wstring parentPath;
    std::wstring name;
    // If one of these steps fails, the path stays as the shell gave it and the result is still
    // success.
    if (SUCCEEDED(BindToParent(list, parent, &last)) && SUCCEEDED(GetPathFromIDList(list.CopyParent(), parentPath)) &&
        SUCCEEDED(GetDisplayNameOf(parent, last, kShgdnInFolderParsing, name)))
        path = CombinePath(parentPath, name, L'\\');
    return hr;
}

std::wstring GetPathFromIDListOrThrow(const CItemIDListHandle& list)
{
    std::wstring path;
    const HRESULT hr = GetPathFromIDList(list, path);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_PATH_FROM_ID_LIST, hr);
    return path;
}

// Walks the folder's children until one has the wanted name, case ignored, in the form that flags
// ask for. S_OK comes with the child, S_FALSE means none matched, and in both that case and on
// failure child is empty.
HRESULT FindChildByDisplayName(IShellFolder* folder, const std::wstring& name, CItemIDList& child, SHGDNF flags,
                               HWND window)
{
    child.Free();
    if (!folder)
        return E_HANDLE;
    ATL::CComPtr<IEnumIDList> children;
    HRESULT hr = folder->EnumObjects(window, kShcontfAllChildren, &children);
    if (FAILED(hr))
        return hr;
    // A folder may succeed without handing out an enumerator when it has nothing to list.
    if (!children)
        return S_FALSE;
    for (;;) {
        LPITEMIDLIST fetched = nullptr;
        hr = children->Next(1, &fetched, nullptr);
        // Owns the fetched item, so one that does not match is freed at the end of its round.
        CItemIDList item(fetched);
        // A failing enumerator ends the search rather than being asked again.
        if (hr != S_OK)
            return FAILED(hr) ? hr : S_FALSE;
        std::wstring itemName;
        // A child whose name cannot be read is passed over and does not end the search.
        if (SUCCEEDED(GetDisplayNameOf(folder, item, flags, itemName)) && _wcsicmp(itemName.c_str(), name.c_str()) == 0) {
            child = std::move(item);
            return S_OK;
        }
    }
}

// Asks the folder's parser first and walks the children only when that yields no item, since the
// walk reads the name of one child after another.
HRESULT ParseChildName(IShellFolder* folder, const std::wstring& name, CItemIDList& child, IBindCtx* context)
{
    child.Free();
    if (!folder)
        return E_HANDLE;
    LPITEMIDLIST parsed = nullptr;
    const HRESULT parseHr =
        folder->ParseDisplayName(nullptr, context, const_cast<LPWSTR>(name.c_str()), nullptr, &parsed, nullptr);
    // Attached whatever the result, so that an item handed out beside a failure is freed too.
    child.Attach(parsed);
    if (parseHr == S_OK && !child.IsNull())
        return S_OK;
    child.Free();
    const HRESULT findHr = FindChildByDisplayName(folder, name, child, kShgdnInFolderParsing);
    // "Not found" tells less than the parser's own failure.
    return (findHr == S_FALSE && FAILED(parseHr)) ? parseHr : findHr;
}

// The mask works both ways: it goes in with the attributes to ask about and comes back with those
// the child has. Start it with the wanted bits.
HRESULT GetAttributesOfChild(IShellFolder* folder, LPCITEMIDLIST child, SFGAOF& mask)
{
    if (!folder)
        return E_HANDLE;
    return folder->GetAttributesOf(1, &child, &mask);
}

void GetAttributesOfChildOrThrow(IShellFolder* folder, LPCITEMIDLIST child, SFGAOF& mask)
{
    const HRESULT hr = GetAttributesOfChild(folder, child, mask);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES, hr);
}

// For several children the shell reports the attributes they have in common, so one item that
// cannot be moved clears SFGAO_CANMOVE for the whole set. The mask means something only when the
// result is a success: with a null folder it still holds all three bits.
HRESULT GetCopyMoveLinkAttributes(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children, SFGAOF& mask)
{
    mask = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    if (!folder)
        return E_HANDLE;
    const HRESULT hr = folder->GetAttributesOf(CheckedSizeToUint(children.size()),
                                               const_cast<LPCITEMIDLIST*>(children.data()), &mask);
    // A folder may answer with more bits than it was asked for; these are dropped.
    mask &= SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    return hr;
}

void GetCopyMoveLinkAttributesOrThrow(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children, SFGAOF& mask)
{
    const HRESULT hr = GetCopyMoveLinkAttributes(folder, children, mask);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_SHELL_ITEM_ATTRIBUTES, hr);
}

// The children must all belong directly to folder, as one data object stands for the whole set.
// Without children the call is refused before the folder is asked.
HRESULT GetChildrenDataObject(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children,
                              ATL::CComPtr<IDataObject>& data)
{
    data.Release();
    if (children.empty())
        return E_INVALIDARG;
    if (!folder)
        return E_HANDLE;
    return folder->GetUIObjectOf(nullptr, CheckedSizeToUint(children.size()),
                                 const_cast<LPCITEMIDLIST*>(children.data()), IID_IDataObject,
                                 nullptr, reinterpret_cast<void**>(&data));
}

void GetChildrenDataObjectOrThrow(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children,
                                  ATL::CComPtr<IDataObject>& data)
{
    const HRESULT hr = GetChildrenDataObject(folder, children, data);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_CREATE_DATA_OBJECT, hr);
}

// Compares two absolute lists item by item from the desktop down and returns 0 for the same place,
// otherwise a negative or positive value. A null list comes before any other, and a list that ends
// first comes before the longer one: a folder gives -1 against an item inside it. A failure to
// bind gives -1 and a failed comparison -2, so a failure never reads as "same", but its sign says
// nothing about order.
int CompareIDLists(const CItemIDListHandle& a, const CItemIDListHandle& b)
{
    LPCITEMIDLIST p = a;
    LPCITEMIDLIST q = b;
    if (!p || !q)
        return p ? 1 : (q ? -1 : 0);
    for (;;) {
        const CItemIDListHandle left(p);
        const CItemIDListHandle right(q);
        if (left.IsEmpty() || right.IsEmpty())
            return left.IsEmpty() ? (right.IsEmpty() ? 0 : -1) : 1;
        CItemIDList leftItem;
        CItemIDList rightItem;
        // Items found to be the same here need no folder; for the others the folder they lie in
        // decides, as different bytes can still name one item.
        if (!left.IsSameItem(right, leftItem, rightItem)) {
            // The items of a already passed, which is the folder both current items lie in: the
            // walk gets here only when b's items before this one matched. At the first item it is
            // zero bytes long.
            CItemIDList prefix;
            prefix.AssignBytes(a, static_cast<size_t>(reinterpret_cast<const BYTE*>(p) -
                                                      reinterpret_cast<const BYTE*>(a.Get())));
            ATL::CComPtr<IShellFolder> folder;
            if (FAILED(BindToFolder(prefix, folder)))
                return -1;
            // The comparison above may already have filled in the copies; only a missing one is
            // made.
            if (leftItem.IsNull())
                leftItem = left.CloneFirstItem();
            if (rightItem.IsNull())
                rightItem = right.CloneFirstItem();
            const HRESULT hr = folder->CompareIDs(0, leftItem, rightItem);
            if (FAILED(hr))
                return -2;
            // The folder's answer is a signed 16-bit number in the low half of the result: 0xFFFF
            // is -1 and means that the left item comes first. Without the cast it would read as
            // 65535.
            const short code = static_cast<short>(HRESULT_CODE(hr));
            if (code != 0)
                return code > 0 ? 1 : -1;
        }
        p = left.NextItem();
        q = right.NextItem();
    }
}

// Replaces the list with that of a special folder. With resolve, the last item is then exchanged
// for the one the parent lists under the same display name. That step is optional: if it fails or
// finds nothing, the list from the first call stays, and the result is that call's either way.
HRESULT CItemIDList::FromSpecialFolder(int csidl, bool resolve)
{
    Free();
    const HRESULT hr = ::SHGetSpecialFolderLocation(nullptr, csidl, &m_pidl);
    if (!resolve || IsNull())
        return hr;
    // The parent's own id for the folder, which other lists of that parent match.
    CSimpleErr ignored;
    // Binding to the parent may throw; catching it here keeps this function to its HRESULT.
    InvokeCapturingError(ignored, [this] {
        if (IsSingleItem())
            return;
        CItemIDList parent = CopyParent();
        ATL::CComPtr<IShellFolder> parentFolder;
        BindToFolderOrThrow(parentFolder, parent);
        std::wstring name;
        if (FAILED(GetDisplayNameOf(parentFolder, GetLastItem(), SHGDN_NORMAL, name)))
            return;
        CItemIDList child;
        // S_FALSE, for no child of that name, must not pass, as child is empty then.
        if (FindChildByDisplayName(parentFolder, name, child, SHGDN_NORMAL) == S_OK)
            *this = parent.Combine(child);
    });
    return hr;
}

// The message gets the folder's number in decimal, as there is no path to name it by.
void CItemIDList::FromSpecialFolderOrThrow(int csidl, bool resolve)
{
    const HRESULT hr = FromSpecialFolder(csidl, resolve);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_SPECIAL_FOLDER, hr, ToDecString(static_cast<UINT32>(csidl)));
}

void CItemIDList::SetDesktop()
{
    const HRESULT hr = FromSpecialFolder(CSIDL_DESKTOP);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_ROOT_ID_LIST, hr);
}

// Parsing starts at the desktop folder, so the resulting list is absolute. The old list is freed
// first and a failure leaves this one empty. When given, attributes goes in with the bits to ask
// about, as in GetAttributesOfChild.
HRESULT CItemIDList::ParseDisplayName(const std::wstring& text, ULONG* attributes)
{
    Free();
    ATL::CComPtr<IShellFolder> desktop;
    HRESULT hr = GetDesktopFolder(desktop);
    if (FAILED(hr))
        return hr;
    // The interface takes a non-const string, hence the cast. The new list is written straight
    // into m_pidl, which Free has to have emptied before, or the old one would leak.
    hr = desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(text.c_str()), nullptr, &m_pidl, attributes);
    if (FAILED(hr))
        Free();
    return hr;
}

void CItemIDList::ParseDisplayNameOrThrow(const std::wstring& text, ULONG* attributes)
{
    const HRESULT hr = ParseDisplayName(text, attributes);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_GET_ID_LIST_FROM_PATH, hr, text);
}
