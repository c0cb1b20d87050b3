#include "commands/menus/CommandMenus.h"

#include "app/CommandSlots.h"
#include "app/FolderView.h"
#include "app/FrameCommandHost.h"
#include "atl/AtlModule.h"
#include "commands/open/CommandOpen.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/CommandTable.h"
#include "commands/table/SlotFactory.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <string>

namespace fvt {

namespace {

// The search menu's file-type filters follow its fixed items.
constexpr UINT kFileFilterPosition = 3;

// Shows popup 0 of the menu through the menu bar's popup tracking and sends
// the chosen id on.
void TrackBarMenu(HMENU menu, UINT flags, POINT point)
{
    IFrameCommandHost* frame = IFrameCommandHost::Instance;
    const HMENU popup = ::GetSubMenu(menu, 0);
    if (frame && popup)
        SendChosenId(frame->TrackMenu(popup, flags, point));
}

// The screen rectangle of a frame button; false without a frame or when the
// button has no window.
bool FindButtonRect(FrameButton button, RECT& rect)
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame && frame->GetButtonRect(button, rect);
}

// The tree item a command acts on stays drop-highlighted while the menu and
// the chosen command run, and loses the mark on every way out.
class CDropHighlightScope
{
public:
    CDropHighlightScope(CFolderView& tree, HTREEITEM item) : m_tree(tree), m_set(item != nullptr)
    {
        if (m_set)
            m_tree.SelectDropTarget(item);
    }
    ~CDropHighlightScope()
    {
        if (m_set && m_tree.IsWindow())
            m_tree.SelectDropTarget(nullptr);
    }
    CDropHighlightScope(const CDropHighlightScope&) = delete;
    CDropHighlightScope& operator=(const CDropHighlightScope&) = delete;

private:
    CFolderView& m_tree;
    bool m_set;
};

}  // namespace

CommandMenuPtr LoadCommandMenu(UINT id)
{
    CommandMenuPtr menu(::LoadMenuW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(id)));
    if (!menu)
        ThrowInternalError(L"menu " + std::to_wstring(id) + L" not found");
    return menu;
}

void SendChosenId(UINT id)
{
    const HWND frame = GetCommandFrameWindow();
    if (id != 0 && frame && ::IsWindow(frame))
        ::SendMessageW(frame, WM_COMMAND, MAKEWPARAM(LOWORD(id), 0), 0);
}

void CCommandSearchMenu::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    RECT button{};
    if (!FindButtonRect(FrameButton::SearchMenu, button))
        return;
    // The filters may have changed in the settings since the last opening.
    GetCurrentSetting().Search.FileFilters.FillMenu(::GetSubMenu(m_menu.get(), 0), kFileFilterPosition);
    TrackBarMenu(m_menu.get(), kMenuTrackFlags | TPM_RIGHTALIGN, {button.right, button.bottom});
}

void CCommandPlayMenu::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    RECT button{};
    if (!FindButtonRect(FrameButton::PlayMenu, button))
        return;
    TrackBarMenu(m_menu.get(), kMenuTrackFlags | TPM_BOTTOMALIGN, {button.left, button.top});
}

void CCommandFolderViewMenu::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    CFolderView* tree = FindSideTreeView();
    const HMENU popup = ::GetSubMenu(m_menu.get(), 0);
    if (!tree || !popup)
        return;
    GetCurrentSetting().MainFrame.Accels.ApplyToMenu(popup);
    TVHITTESTINFO hit{};
    hit.pt = m_point;
    ::ScreenToClient(tree->m_hWnd, &hit.pt);
    const HTREEITEM hitItem = tree->HitTest(&hit);
    const HTREEITEM caret = tree->GetSelectedItem();
    const bool onOther = hitItem && (hit.flags & TVHT_ONITEM) && hitItem != caret;
    if (!onOther && !caret)
        return;
    tree->SetFocus();
    const CDropHighlightScope highlight(*tree, onOther ? hitItem : nullptr);
    if (IFrameCommandHost* frame = IFrameCommandHost::Instance)
        frame->RunIdlePass();
    TrackBarMenu(m_menu.get(), kMenuTrackFlags, m_point);
}

void CCommandCustomButton::ExecImpl(bool doIt)
{
    const CustomButtonType type = GetCurrentSetting().UI.CustomButtonType;
    switch (type) {
    case CustomButtonType::None:
        ThrowInternalError(L"CustomButtonType::None is specified");
    case CustomButtonType::DeleteFolder: {
        const CCommandTable* table = CCommandTable::Instance;
        const std::shared_ptr<::CCommand> deleteFolder = table ? table->Slot(kDeleteFolderSlot) : nullptr;
        if (!deleteFolder)
            ThrowInternalError(L"delete folder command not available");
        // Its refusals and failures are the button's, shown by its report.
        deleteFolder->ExecImpl(doIt);
        return;
    }
    }
    ThrowInternalError(L"unknown CustomButtonType is specified: " + std::to_wstring(static_cast<DWORD>(type)));
}

void RegisterCommandMenus(CCommandRegistry& registry)
{
    registry.Slot(kSearchMenuSlot, 0, &MakeSlotCommand<CCommandSearchMenu>);
    registry.Slot(kPlayMenuSlot, 0, &MakeSlotCommand<CCommandPlayMenu>);
    registry.Slot(kFolderViewMenuSlot, 0, &MakeSlotCommand<CCommandFolderViewMenu>);
    registry.Slot(kCustomButtonSlot, ID_CUSTOM_BUTTON, &MakeSlotCommand<CCommandCustomButton>);
}

}  // namespace fvt
