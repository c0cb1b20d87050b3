/*
 * Fetches a shell identifier list array from a data object, parses it into lists and sorts them on
 * request. The lists are copies, so they outlive the medium, which is released on return or throw.
 */
#include "shell/DroppedIDLists.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/DropFormats.h"
#include "shell/ItemIDSort.h"
#include "shell/ShellFolder.h"

#include <shlobj.h>

namespace {

// Releases the medium on every way out.
class CMediumHolder
{
public:
    CMediumHolder() = default;
    ~CMediumHolder() { ::ReleaseStgMedium(&m_medium); }
    CMediumHolder(const CMediumHolder&) = delete;
    CMediumHolder& operator=(const CMediumHolder&) = delete;

    // Zeroed, so it reads as TYMED_NULL and releasing it does nothing if GetData supplied no
    // medium.
    STGMEDIUM m_medium{};
};

}  // namespace

void ReadDroppedIDLists(IDataObject* data, std::vector<CItemIDList>& lists, bool sort)
{
    lists.clear();
    if (!data)
        return;
    FORMATETC format{static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(CFSTR_SHELLIDLIST)), nullptr,
                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    CMediumHolder holder;
    const HRESULT got = data->GetData(&format, &holder.m_medium);
    if (FAILED(got))
        ThrowErrorHr(IDS_FAILED_GET_DATA, got);
    // Another program's object may answer with a medium it was not asked for.
    const HRESULT hr =
        holder.m_medium.tymed == TYMED_HGLOBAL ? ParseIdaBlock(holder.m_medium.hGlobal, lists) : DV_E_TYMED;
    if (FAILED(hr) || lists.empty()) {
        // ParseIdaBlock can fail after storing some lists; the caller must not see a partial
        // result.
        lists.clear();
        ThrowErrorHr(IDS_FAILED_GET_PATHS, hr);
    }
    if (sort) {
        // Absolute lists start at the desktop, so its folder is the one that can compare them.
        ATL::CComPtr<IShellFolder> desktop;
        GetDesktopFolderOrThrow(desktop);
        SortItemIDLists(lists.begin(), lists.end(), desktop);
    }
}
