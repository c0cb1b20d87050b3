/*
 * Shows the main view's context menu and keeps its title in step with what the mouse wheel would
 * change. UpdateTitle runs on settings and loupe changes from construction on, and on the view's
 * steps from the first showing on. A run picks the submenu, tracks it and sends the chosen id to
 * the frame. CMenuRunScope spans all of this, so the chosen command sees the button that picked
 * it, and the view gets its former origin word back afterwards.
 */
#include "commands/menus/CommandMenus.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "resources/strings/app.h"

#include "app/FrameCommandHost.h"
#include "foundation/ResString.h"
#include "resources/Pictures.h"
#include "commands/view/CommandRows.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "uikit/menus/PopupMenu.h"
#include "view/MainView.h"
#include "view/ViewFormat.h"

#include <utility>

namespace fvt {

namespace {

// The open flag and the view's origin word, as they were before the menu,
// come back on every way out of it, an exception from the chosen command
// included; else the view keeps acting as if the menu were up.
class CMenuRunScope
{
public:
    CMenuRunScope(bool& open, CMainView* view) : m_open(open), m_view(view)
    {
        m_open = true;
        if (m_view)
            m_buttons = m_view->GetInvokingButtons();
    }
    ~CMenuRunScope()
    {
        if (m_view)
            m_view->SetInvokingButtons(m_buttons);
        m_open = false;
    }
    CMenuRunScope(const CMenuRunScope&) = delete;
    CMenuRunScope& operator=(const CMenuRunScope&) = delete;

private:
    // Refers to the command's own flag, so the scope must not outlive the command.
    bool& m_open;
    CMainView* m_view;
    UINT m_buttons = 0;
};

}  // namespace

std::wstring FormatMainViewMenuTitle(const CSetting& setting, const CLayout* layout, CDpiPair dpi)
{
    const CLoupeSetting& loupe = setting.Loupe;
    const ::WheelAction action =
        (loupe.Flags & LoupeFlags::Show) ? setting.UI.LoupeContextMenuWheelAction : setting.UI.ContextMenuWheelAction;
    // A reversed action shows as its forward twin.
    std::wstring text;
    // Clearing the lowest bit maps each odd value to the even one before it: a raw value of 5 is
    // looked up as 4, and 4 stays 4.
    switch (static_cast<::WheelAction>(static_cast<DWORD>(action) & ~1u)) {
    case ::WheelAction::Zoom:
        text = FormatZoomText(layout);
        break;
    case ::WheelAction::LoupeRate:
        text = FormatRatePercent(loupe.Rate);
        break;
    case ::WheelAction::LoupeSize: {
        // Loupe sizes are stored for 96 dpi and shown in real pixels: a cx of 200 at 144 dpi gives
        // 200 * 144 / 96 = 300. Without UseHeight the loupe is square and cy is ignored.
        const int width = ::MulDiv(loupe.Size.cx, dpi.x, 96);
        const int height = (loupe.Flags & LoupeFlags::UseHeight) ? ::MulDiv(loupe.Size.cy, dpi.y, 96) : width;
        text = FormatSizeText(width, height);
        break;
    }
    case ::WheelAction::MarginCx:
        text = FormatMarginText(layout);
        break;
    // Other actions leave the text empty, so the title is then the hint alone or nothing.
    default:
        break;
    }
    if (setting.UI.ContextMenuFlags & ContextMenuFlags::ShowHelp)
        text += CResString(IDS_WHEEL_ZOOM_HINT).Get();
    return text;
}

CCommandMainViewMenu::CCommandMainViewMenu(::CMsg* msg)
    : CCommand(msg), m_popup(std::make_shared<qzr::CPopupMenu>()), m_menu(LoadCommandMenu(IDR_VIEW_MENU))
{
    // The callbacks capture this, which is why the listeners are members and end with the command.
    if (CSettingManager* manager = CSettingManager::Get()) {
        m_titleListeners.emplace_back(&manager->m_list1, [this] { UpdateTitle(); });
        m_titleListeners.emplace_back(&manager->m_loupeListeners, [this] { UpdateTitle(); });
    }
    UpdateTitle();
}

void CCommandMainViewMenu::UpdateTitle()
{
    // The command may be built before any settings are current; the title then waits for a later
    // update.
    if (!HasCurrentSetting())
        return;
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    const CMainView* view = frame ? frame->GetMainView() : nullptr;
    const CDpiPair dpi = frame ? frame->GetDpiPair() : CDpiPair{};
    m_popup->SetTitle(FormatMainViewMenuTitle(GetCurrentSetting(), view ? view->GetLayout().get() : nullptr, dpi));
}

void CCommandMainViewMenu::FollowViewSteps(CMainView* view)
{
    // Subscribes once; later showings return here, since the listener already keeps the title
    // current.
    if (!view || m_viewStepListener.IsListening())
        return;
    m_viewStepListener = CScopedListener(&view->GetStepListeners(), [this] { UpdateTitle(); });
    UpdateTitle();
}

void CCommandMainViewMenu::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    ::ReleaseCapture();
    const HMENU popup = ::GetSubMenu(m_menu.get(), m_subMenu);
    if (!popup)
        ThrowInternalError(L"context menu not available");
    // Must stay alive until Track returns, because the chosen command runs inside Track.
    const CMenuRunScope scope(m_open, FindCommandView());
    // Clears the last showing's choice, so an exception before tracking ends leaves no stale
    // right-button mark.
    m_rightButton = false;
    GetCurrentSetting().MainFrame.Accels.ApplyToMenu(popup);
    Track(popup);
}

void CCommandMainViewMenu::Track(HMENU popup)
{
    const CSetting& setting = GetCurrentSetting();
    IFrameCommandHost* frame = IFrameCommandHost::Instance;
    CMainView* view = FindCommandView();
    FollowViewSteps(view);
    // The images are loaded on the first showing only, at the frame's dpi of that moment.
    if (!m_popup->HasImages()) {
        const CDpiPair dpi = frame ? frame->GetDpiPair() : CDpiPair{};
        m_popup->LoadToolBarImages(IDR_COMMAND_TOOLBAR, &dpi);
    }
    // Submenu 0 follows the file flag and every other submenu the folder flag; the menu starts
    // collapsed when its flag is clear.
    const DWORD showAll = m_subMenu == 0 ? ContextMenuFlags::ShowAllForFile : ContextMenuFlags::ShowAllForFolder;
    m_popup->SetCollapsed(!(setting.UI.ContextMenuFlags & showAll));
    m_popup->m_collapsible = true;
    m_popup->m_owner = GetCommandFrameWindow();
    m_popup->m_wheelTarget = view ? view->m_hWnd : nullptr;
    m_popup->SetFont(frame ? frame->GetUIFont() : nullptr);
    // The command point is in client coordinates. Without one, the point (0, 0) puts the menu at
    // the top left of the view's client area.
    POINT point{};
    if (view && view->GetCommandPoint())
        point = *view->GetCommandPoint();
    if (view)
        ::ClientToScreen(view->m_hWnd, &point);
    // Every item shows whether its command can run now.
    if (frame)
        frame->RunIdlePass();
    const UINT id = m_popup->TrackPopupMenu(popup, kMenuTrackFlags, point.x, point.y, nullptr);
    m_rightButton = m_popup->m_rightButtonChosen;
    // Has to come before the id is sent, as the chosen command reads its origin from the view.
    if (view)
        view->SetInvokingButtons(m_rightButton ? MK_RBUTTON : MK_LBUTTON);
    // SendMessageW returns only after the frame has handled the command, so the scope in ExecImpl
    // still covers it. An id of 0, from a dismissed menu, sends nothing.
    SendChosenId(id);
}

void RegisterCommandMainViewMenu(CCommandRegistry& registry)
{
    registry.Slot(kMainViewMenuSlot, 0, &MakeSlotCommand<CCommandMainViewMenu>);
}

}  // namespace fvt
