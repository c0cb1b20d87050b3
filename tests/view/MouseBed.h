#pragma once

#include "settings/Setting.h"
#include "view/MainView.h"

#include <windows.h>

#include <vector>

namespace view_test {

// A mouse push action of the settings.
CPushAction Push(fvt::PushActionType type, WORD command = 0, DWORD flags = 0);
// Sends a mouse message to the view as the system would: keys in wParam,
// the client point in lParam.
void SendMouse(fvt::CMainView& view, UINT message, UINT keys, POINT point);
// Sets the keyboard's Shift, Ctrl and Alt state for the messages that follow.
void SetModifiers(bool shift, bool ctrl, bool alt = false);
// The centre of the image of a shown index; the index must be on the page.
POINT ImageCentre(const fvt::CMainView& view, int index);
// The shown indices whose targets are selected, ascending.
std::vector<size_t> SelectedIndices(const fvt::CMainView& view);
// Selects exactly these shown indices.
void SelectOnly(fvt::CMainView& view, const std::vector<size_t>& indices);
// The cursor's show count, left as it was.
int ShowCursorCount();

// Puts the settings and the keyboard back as they were when the test began.
class CSettingRestorer
{
public:
    CSettingRestorer();
    ~CSettingRestorer();
    CSettingRestorer(const CSettingRestorer&) = delete;
    CSettingRestorer& operator=(const CSettingRestorer&) = delete;

private:
    fvt::CUISetting m_ui;
    fvt::CLayoutSetting m_layout;
};

}  // namespace view_test
