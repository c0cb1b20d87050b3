/*
 * Helpers for mouse tests: they send messages, fake the modifier keys and read or set the
 * selection. Modifiers belong to the thread's keyboard state, so they are set before the message
 * that should see them; the restorer releases them and puts the settings back.
 */
#include "MouseBed.h"

#include "document/TargetList.h"
#include "settings/CurrentSetting.h"

namespace view_test {

CPushAction Push(fvt::PushActionType type, WORD command, DWORD flags)
{
    CPushAction action;
    action.Type = type;
    action.Cmd = command;
    action.Flags = flags;
    return action;
}

void SendMouse(fvt::CMainView& view, UINT message, UINT keys, POINT point)
{
    view.SendMessageW(message, keys, MAKELPARAM(point.x, point.y));
}

void SetModifiers(bool shift, bool ctrl, bool alt)
{
    // Starts from the present state so that other keys keep theirs.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit, 0x80, marks a key as down.
    const auto set = [&state](int key, bool down) { state[key] = down ? 0x80 : 0; };
    set(VK_SHIFT, shift);
    set(VK_LSHIFT, shift);
    set(VK_CONTROL, ctrl);
    set(VK_LCONTROL, ctrl);
    set(VK_MENU, alt);
    set(VK_LMENU, alt);
    ::SetKeyboardState(state);
}

POINT ImageCentre(const fvt::CMainView& view, int index)
{
    const fvt::CLayout& layout = *view.GetLayout();
    const RECT& image = layout.m_cells.at(layout.CellIndexFromTarget(index))->m_imageRect;
    return {(image.left + image.right) / 2, (image.top + image.bottom) / 2};
}

std::vector<size_t> SelectedIndices(const fvt::CMainView& view)
{
    std::vector<size_t> selected;
    const fvt::CTargets& shown = view.GetShownTargets();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->IsSelected())
            selected.push_back(i);
    }
    return selected;
}

void SelectOnly(fvt::CMainView& view, const std::vector<size_t>& indices)
{
    fvt::SetTargetSelection(view.GetShownTargets(), indices);
}

int ShowCursorCount()
{
    // ShowCursor returns the count after its change: from 0 it gives 1, less 1 is 0. The second
    // call undoes the first.
    const int count = ::ShowCursor(TRUE) - 1;
    ::ShowCursor(FALSE);
    return count;
}

CSettingRestorer::CSettingRestorer()
    : m_ui(GetCurrentSetting().UI), m_layout(GetCurrentSetting().Layout)
{
}

CSettingRestorer::~CSettingRestorer()
{
    GetCurrentSetting().UI = m_ui;
    GetCurrentSetting().Layout = m_layout;
    SetModifiers(false, false);
}

}  // namespace view_test
