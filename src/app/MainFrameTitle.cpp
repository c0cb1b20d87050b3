#include "app/MainFrame.h"

#include "document/Doc.h"
#include "document/Navi.h"
#include "foundation/Exception.h"
#include "resources/strings/foundation.h"
#include "shell/LocationText.h"
#include "uikit/windows/WindowUtil.h"

#include <string>

namespace fvt {

void CMainFrame::UpdateTitle(void*, void* argument)
{
    const auto* event = static_cast<const CDocChangeEvent*>(argument);
    if (!event || !event->m_navi)
        return;
    // A shell text names itself by its path when it has one, like the
    // address bar, and keeps its text otherwise (a virtual folder).
    std::wstring title = ToLocationText(event->m_navi->m_path);
    if (!title.empty())
        title += L" - ";
    std::wstring appTitle;
    if (!LoadResourceString(appTitle, IDS_PROGRAM_TITLE, false))
        return;
    title += appTitle;
    // The same text is not set again: the caption would repaint for nothing.
    SetWindowTextString(m_hWnd, title, true);
}

}  // namespace fvt
