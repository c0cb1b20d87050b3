/*
 * Loads what a frame window keeps under one resource id: the class icons just before registration,
 * and the title, menu and accelerators when CFrameResources is constructed.
 */
#include "atl/AtlFrame.h"

#include "atl/AtlModule.h"

namespace WTL {

namespace {

HICON LoadFrameIcon(UINT resourceId, int widthMetric, int heightMetric) noexcept
{
    // Asking for the system's metric sizes lets the large and small icons each use the best
    // matching image in the resource.
    return static_cast<HICON>(::LoadImageW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(resourceId),
                                           IMAGE_ICON, ::GetSystemMetrics(widthMetric),
                                           ::GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

}  // namespace

ATOM CFrameWndClassInfo::Register(WNDPROC* superWindowProc) noexcept
{
    // The icons are loaded once, before the first registration; the class
    // keeps them for the process.
    if (!m_atom && !m_wc.hIcon) {
        m_wc.hIcon = LoadFrameIcon(m_uCommonResourceID, SM_CXICON, SM_CYICON);
        m_wc.hIconSm = LoadFrameIcon(m_uCommonResourceID, SM_CXSMICON, SM_CYSMICON);
    }
    return ATL::CWndClassInfo::Register(superWindowProc);
}

CFrameResources::CFrameResources(UINT resourceId) noexcept
{
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    ::LoadStringW(module, resourceId, m_title, static_cast<int>(sizeof m_title / sizeof m_title[0]));
    // The menu and the accelerators each end up null when the module has no such resource.
    m_menu = ::LoadMenuW(module, MAKEINTRESOURCEW(resourceId));
    m_accel = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(resourceId));
}

}  // namespace WTL
