/*
 * Looks names up in a list with a linear search by path comparison, and tests a file's extension
 * the same way.
 */
#include "uikit/clipboard_drop/NameList.h"

#include "foundation/Path.h"

#include <algorithm>

CNameList::const_iterator FindPathString(CNameList::const_iterator first, CNameList::const_iterator last,
                                         const std::wstring& name)
{
    return std::find_if(first, last, [&](const std::wstring& entry) { return IsSamePathNoCase(entry, name); });
}

CNameList::const_iterator FindPathString(const CNameList& list, const std::wstring& name)
{
    return FindPathString(list.begin(), list.end(), name);
}

bool ListContainsString(const CNameList& list, const std::wstring& name)
{
    return FindPathString(list, name) != list.end();
}

bool HasExtensionIn(const CNameList& list, const std::wstring& path)
{
    std::wstring name;
    // A name without a dot ends here, so README gives false whatever the list holds.
    if (!GetFileName(path, name) || name.find(L'.') == std::wstring::npos)
        return false;
    std::wstring title;
    std::wstring ext;
    // The extension comes without its dot: a.tar.gz is looked up as "gz".
    SplitFileTitle(name, title, ext);
    return ListContainsString(list, ext);
}
