#include "app/MainFrame.h"

#include "document/Doc.h"
#include "document/Navi.h"
#include "foundation/Exception.h"
#include "uikit/WindowUtil.h"

#include <string>

namespace fvt {

namespace {

// A shell location names itself by its file-system path when it has one; the
// stored text is kept for the others (a virtual folder), so the title never
// loses a name it had.
std::wstring TitlePath(const std::wstring& text)
{
    std::wstring path = ToFileSystemPath(text, false);
    return path.empty() ? text : path;
}

}  // namespace

void CMainFrame::UpdateTitle(void*, void* argument)
{
    const auto* event = static_cast<const CDocChangeEvent*>(argument);
    if (!event || !event->m_navi)
        return;
    std::wstring title = TitlePath(event->m_navi->m_path);
    if (!title.empty())
        title += L" - ";
    std::wstring appTitle;
    if (!LoadResourceString(appTitle, kResourceId, false))
        return;
    title += appTitle;
    // The same text is not set again: the caption would repaint for nothing.
    SetWindowTextString(m_hWnd, title, true);
}

}  // namespace fvt
