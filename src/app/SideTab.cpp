/*
 * Shows two folder trees as the pages of a tab control and keeps them in step with the document. A
 * tab change hides one tree and shows the other through the notifications that the parent reflects
 * back. A change of the document enters at SyncToDocument, which picks the tree by path, selects
 * the place and brings its tab forward; a new selection in the active tree goes back through
 * MarkDocDirty. The windows are made in OnCreate, but the first tree is shown by the first
 * ApplySetting, which therefore has to come later.
 */
#include "app/SideTab.h"

#include "app/PinButton.h"
#include "app/ShownPlace.h"
#include "app/SidePanelHost.h"
#include "document/Doc.h"
#include "document/ListTaskChecker.h"
#include "document/Navi.h"
#include "foundation/ResString.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/ItemIDList.h"

#include <algorithm>
#include <cwctype>

namespace fvt {

CSideTab::CSideTab(ISidePanelHost& host)
    : m_host(host),
      m_folderView(std::make_shared<CFolderView>(host, CFolderView::kFolderIndex)),
      m_favoriteView(std::make_shared<CFolderView>(host, CFolderView::kFavoriteIndex))
{
    for (CFolderView* view : {m_folderView.get(), m_favoriteView.get()})
        view->m_selectionModifiedListeners.Add(MakeMemfunListener(this, &CSideTab::MarkDocDirty));
}

CSideTab::~CSideTab() = default;

LRESULT CSideTab::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    if (result == -1)
        return result;
    // GetView takes a tab's position for the view's index, so the order of the two CreateView
    // calls must match kFolderIndex and kFavoriteIndex.
    CreateView(*m_folderView, kFolderTextId);
    // A favourites folder that cannot be parsed leaves the tree at the desktop.
    try {
        m_favoriteView->SetRoot(GetCurrentSetting().System.FavoritePath);
    } catch (const my::CException&) {
    }
    CreateView(*m_favoriteView, kFavoriteTextId);
    PreparePinButton(m_pinButton, m_hWnd);
    m_pinButton.m_clickListeners.Add(MakeMemfunListener(this, &CSideTab::OnPinClicked));
    // Connected last, so that a change of the document finds both trees and their tabs in place.
    m_docListener = CScopedListener(&m_host.GetSideDoc().GetTargetListeners(), this, &CSideTab::SyncToDocument);
    return result;
}

void CSideTab::CreateView(CFolderView& view, UINT textId)
{
    view.SetListClient(&CListTaskChecker::GetFolderChecker());
    view.m_enumFlags = kTreeEnumFlags;
    view.m_showFiles = false;
    view.m_allowDrag = false;
    view.m_allowLabelEdit = false;
    view.m_collapseResets = false;
    view.m_probeHidden = false;
    view.Create(m_hWnd, ATL::CWindowW::rcDefault, nullptr, kTreeStyle);
    const CResString text(textId);
    // The tab carries its tree's window handle, which Layout reads back to place the tree.
    InsertItem(GetItemCount(), text.Get().c_str(), reinterpret_cast<LPARAM>(view.m_hWnd));
}

LRESULT CSideTab::OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    DefWindowProc(message, wParam, lParam);
    Layout();
    return 0;
}

LRESULT CSideTab::OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    PaintOverHost(m_pinButton, [&] { DefWindowProc(message, wParam, lParam); });
    return 0;
}

LRESULT CSideTab::OnSetFont(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The tab control takes the font first: the height of its tabs depends on it, and Layout
    // measures the area they leave.
    DefWindowProc(message, wParam, lParam);
    Layout();
    const LPARAM redraw = LOWORD(lParam);
    for (CFolderView* view : {m_folderView.get(), m_favoriteView.get()}) {
        if (view->IsWindow())
            view->SendMessage(WM_SETFONT, wParam, redraw);
    }
    return 0;
}

LRESULT CSideTab::OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The casts keep the sign: a menu opened from the keyboard sends -1, -1, and monitors left of
    // or above the primary one have negative coordinates.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (CFolderView* view = GetActiveTreeView())
        view->ShowContextMenu(point);
    return 0;
}

LRESULT CSideTab::OnReflectedNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    case NM_CLICK:
        FocusSelected();
        break;
    // The old tab is still current at this point, so the active view is the one being left; at
    // TCN_SELCHANGE it is the one being entered.
    case TCN_SELCHANGING:
        if (CFolderView* view = GetActiveTreeView()) {
            view->OnLeave();
            view->ShowWindow(SW_HIDE);
        }
        break;
    case TCN_SELCHANGE:
        if (CFolderView* view = GetActiveTreeView()) {
            view->ShowWindow(SW_SHOW);
            view->SetFocus();
            view->OnEnter();
        }
        break;
    default:
        handled = FALSE;
    }
    return 0;
}

CFolderView* CSideTab::GetView(int index) const
{
    switch (index) {
    case CFolderView::kFolderIndex:
        return m_folderView.get();
    case CFolderView::kFavoriteIndex:
        return m_favoriteView.get();
    default:
        return nullptr;
    }
}

CFolderView* CSideTab::GetActiveTreeView() const
{
    // With no tab selected GetCurSel gives -1 and the result is null, which callers have to test.
    return GetView(GetCurSel());
}

void CSideTab::FocusSelected() const
{
    if (CFolderView* view = GetActiveTreeView())
        view->SetFocus();
}

int CSideTab::SelectTab(int index, bool notify)
{
    const int previous = GetCurSel();
    if (index == previous)
        return index;
    if (!notify)
        return SetCurSel(index);
    // Setting the tab by message sends no notifications, so both are sent by hand around it;
    // without them the old tree would stay visible. Each way out returns the index that was
    // selected before.
    SendSelNotify(TCN_SELCHANGING);
    SetCurSel(index);
    SendSelNotify(TCN_SELCHANGE);
    return previous;
}

void CSideTab::SendSelNotify(UINT code)
{
    // The parent reflects this back to OnReflectedNotify, as after a click. It is sent, not
    // posted: the header lives on the stack, and TCN_SELCHANGING must be handled before the tab
    // moves.
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd)), code};
    ::SendMessageW(GetParent(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CSideTab::Layout()
{
    RECT client{};
    GetClientRect(&client);
    RECT display = client;
    AdjustRect(FALSE, &display);
    m_pinButton.m_rect = CalcPinRect(client, display, m_pinMargins);
    SetButtonIcon(m_pinButton);
    m_pinButton.Invalidate(true);
    // The hidden tree is moved as well, so switching tabs needs no new layout.
    for (int i = 0; i < GetItemCount(); ++i) {
        const auto window = reinterpret_cast<HWND>(GetItemParam(i));
        if (::IsWindow(window)) {
            ::MoveWindow(window, display.left, display.top, display.right - display.left,
                         display.bottom - display.top, TRUE);
        }
    }
}

void CSideTab::ApplySetting()
{
    if (!m_registered) {
        m_registered = true;
        m_host.AddInputKey(m_folderView.get());
        m_host.AddInputKey(m_favoriteView.get());
        const int index = GetCurrentSetting().InitialPath.SideViewIndex;
        // SelectTab returns early for the tab that is already current and sends nothing, so for
        // index 0 the folder tree is shown directly, without being activated.
        if (index != 0)
            SelectTab(index, true);
        else
            m_folderView->ShowWindow(SW_SHOWNA);
        m_dpiListener = CScopedListener(&m_host.GetDpiChangeListeners(), this, &CSideTab::OnDpiChanged);
    }
    m_folderView->ApplySetting();
    m_favoriteView->ApplySetting();
}

void CSideTab::SaveSetting()
{
    // No selected tab, -1, is saved as 0.
    GetCurrentSetting().InitialPath.SideViewIndex = std::clamp(GetCurSel(), 0, 1);
    m_folderView->SaveSetting();
    m_favoriteView->SaveSetting();
}

RECT CalcPinRect(const RECT& client, const RECT& display, const RECT& margins)
{
    // The height between the margins serves as the button's width. With client top 0 and right
    // 200, display top 24 and margins of 2, h is 20 and the pin spans 178 to 198. At an aspect of
    // 5 by 4, hb would be 16 and the pin would run from 4 to 20.
    const int h = display.top - margins.top - margins.bottom - client.top;
    const int hb = h * CSideTab::kPinAspect.cy / CSideTab::kPinAspect.cx;
    RECT pin{};
    pin.right = client.right - margins.right;
    pin.left = pin.right - h;
    pin.top = (client.top + margins.top - margins.bottom + display.top) / 2 - hb / 2;
    pin.bottom = pin.top + hb;
    return pin;
}

bool IsPathInsideFolder(const std::wstring& path, const std::wstring& folder)
{
    std::wstring base = folder;
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/'))
        base.pop_back();
    // An empty folder contains nothing, so without a favourites path each place goes to the folder
    // tree. The length test also keeps std::equal within path.
    if (base.empty() || path.size() < base.size())
        return false;
    const auto equal = [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); };
    if (!std::equal(base.begin(), base.end(), path.begin(), equal))
        return false;
    // "D:\Fav2" is not inside "D:\Fav": the character at index 6 is '2', not a separator.
    return path.size() == base.size() || path[base.size()] == L'\\' || path[base.size()] == L'/';
}

CFolderView& CSideTab::ViewFor(const std::wstring& path) const
{
    const bool favorite = IsPathInsideFolder(path, GetCurrentSetting().System.FavoritePath);
    return favorite ? *m_favoriteView : *m_folderView;
}

void CSideTab::FollowShownPlace()
{
    CDocChangeEvent shown;
    if (!GetShownPlaceChange(shown))
        return;
    // Like a change of the document, this never fails.
    try {
        // Only the selection follows here; unlike SyncToDocument, the current tab stays.
        SelectPlace(*shown.m_navi);
    } catch (...) {
    }
}

CFolderView& CSideTab::SelectPlace(const CNavi& navi)
{
    const CItemIDList list = navi.ToItemIDList(true);
    CFolderView& view = ViewFor(ToFileSystemPath(navi.m_path, false));
    view.SelectIDList(list);
    return view;
}

void CSideTab::SyncToDocument(void*, void* argument)
{
    // Following the document never fails the document's change.
    try {
        const auto* event = static_cast<const CDocChangeEvent*>(argument);
        if (!event || !event->m_navi)
            return;
        CFolderView& view = SelectPlace(*event->m_navi);
        // The place is selected before its tab comes forward. The notifications are wanted here,
        // as they swap the visible tree.
        if (GetActiveTreeView() != &view)
            SelectTab(view.GetSideViewIndex(), true);
    } catch (...) {
    }
}

void CSideTab::MarkDocDirty(void* sender, void*)
{
    // The sender is an untyped pointer, so the view is cast to the base whose address it is
    // compared with. A selection made in the hidden tree, as by SyncToDocument before it switches
    // tabs, does not mark the document.
    if (sender == static_cast<CShellTreeView*>(GetActiveTreeView()))
        m_host.GetSideDoc().MarkDirty();
}

void CSideTab::OnPinClicked(void*, void*)
{
    m_host.SetSidePanelPinned(!m_host.IsSidePanelPinned());
    // Gives the focus back to the tree after the click on the pin.
    FocusSelected();
}

void CSideTab::OnDpiChanged(void*, void*)
{
    m_pinButton.SetImage(nullptr);
    m_pinButton.Invalidate(true);
}

}  // namespace fvt
