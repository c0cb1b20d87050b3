/*
 * Prints an item list as readable text by walking down from the desktop and binding one folder per
 * level, since an item can be named only by the folder that holds it.
 */
#include "shell/ShellFolder.h"

#include <ostream>

std::wostream& operator<<(std::wostream& out, const CItemIDListHandle& list)
{
    if (list.IsNull())
        return out << L"NULL";
    ATL::CComPtr<IShellFolder> folder;
    if (FAILED(GetDesktopFolder(folder)))
        return out << L"CItemIDListHandle::operator << failed";
    for (CItemIDListHandle rest = list; !rest.IsEmpty();) {
        const CItemIDList item = rest.CloneFirstItem();
        std::wstring name;
        if (SUCCEEDED(GetDisplayNameOf(folder, item, SHGDN_INFOLDER, name)))
            out << name;
        else
            out << L"?{" << item.FormatHex() << L"}";
        rest = rest.NextItem();
        // Without this exit the last item, which may be a file, would be bound as a folder.
        if (rest.IsEmpty())
            break;
        ATL::CComPtr<IShellFolder> child;
        if (FAILED(folder->BindToObject(item, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&child))))
            return out << L"CItemIDListHandle::operator << BindToObject failed";
        folder = child;
        out << L'/';
    }
    return out;
}
