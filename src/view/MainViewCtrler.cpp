#include "view/MainViewCtrler.h"

namespace fvt {

bool CMainViewCtrler::OnMouseMove(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnLButtonDown(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnLButtonUp(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnLButtonDblClk(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnRButtonDown(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnRButtonUp(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnRButtonDblClk(UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnCaptureChanged(HWND, UINT, POINT)
{
    return false;
}

bool CMainViewCtrler::OnMouseWheel(UINT, int, POINT)
{
    return false;
}

bool CMainViewCtrler::OnKeyDown(UINT)
{
    return false;
}

bool CMainViewCtrler::OnKeyUp(UINT)
{
    return false;
}

bool CMainViewCtrler::Update(DWORD, POINT)
{
    return false;
}

void CMainViewCtrler::OnActionStepped(const std::shared_ptr<CAction>&)
{
}

}  // namespace fvt
