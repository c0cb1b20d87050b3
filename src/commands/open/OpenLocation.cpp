/*
 * Shared helpers for opening: they reach the published frame, the document and the current
 * setting, and turn a path into a navigation position. The frame queries answer false, null or 0
 * when no frame is published, whereas a missing document throws.
 */
#include "commands/open/CommandOpen.h"
#include "resources/strings/commands.h"

#include "app/FrameCommandHost.h"
#include "archive/ArchiverManager.h"
#include "document/Doc.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <shlwapi.h>

namespace fvt {

bool IsFocusInSidePanel()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame && frame->IsFocusInSidePanel();
}

CFolderView* FindSideTreeView()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame ? frame->GetActiveFolderView() : nullptr;
}

int GetSideViewIndex()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame ? frame->GetSideViewIndex() : 0;
}

CDoc& GetCommandDoc()
{
    CDoc* doc = CDoc::GetInstance();
    if (!doc)
        ThrowInternalError(L"no document to open into");
    return *doc;
}

void ThrowIfOpening()
{
    if (GetCommandDoc().IsOpening())
        throw my::CException(IDS_NOW_OPENING);
}

// A folder passes at once; another path passes when the archiver manager can create an archiver
// for it.
bool IsOpenableLocation(const std::wstring& path)
{
    if (::PathIsDirectoryW(path.c_str()))
        return true;
    std::wstring extension;
    GetFileExt(path, extension);
    return CArchiverManager::GetInstance().CreateArchiver(nullptr, path, extension) != nullptr;
}

CNaviPtr MakeFocusedNavi()
{
    return CNavi::GetFocusedNavi(GetCurrentSetting());
}

// The caller decides openable and the path is not tested again here; an openable path is set whole
// with an empty second part, another is left to SplitPath.
void SetNaviPath(CNavi& navi, const std::wstring& path, bool openable)
{
    if (openable)
        navi.Set(path, std::wstring());
    else
        navi.SplitPath(path);
}

}  // namespace fvt
