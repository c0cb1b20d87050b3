/*
 * Runs the window of the address bar: it creates the child controls, binds the two combo boxes to
 * m_pathText and m_searchText, and turns clicks and typed text into commands. Text moves both
 * ways. A committed path or search goes out through the router's slots or the address commands,
 * and the resulting document change comes back through OnDocChanged, which rewrites both strings
 * and the history lists. Searches the box itself caused are told apart by their origin, so the
 * answer doesn't overwrite the typing. The listeners are joined once the controls exist and leave
 * when the window is destroyed.
 */
#include "app/AddressBar.h"

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "app/ShownPlace.h"
#include "document/Doc.h"
#include "document/Navi.h"
#include "document/NaviHistory.h"
#include "imaging/IconImg.h"
#include "resources/Pictures.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "shell/LocationText.h"
#include "uikit/timers/QuietTick.h"
#include "view/ViewClock.h"

namespace fvt {

namespace {

// WS_TABSTOP is what lets IsDialogMessageW in PreTranslateMessage move among these children with
// Tab.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
// A long path scrolls in its box rather than stopping the typing.
constexpr DWORD kComboStyle = kChildStyle | CBS_DROPDOWN | CBS_AUTOHSCROLL;

// The child starts at the origin with no height, so it needs a later Layout call to become
// visible. For a child window the menu argument carries the control id, which GetDlgItem and the
// message map rely on.
HWND CreateChild(HWND parent, const wchar_t* className, DWORD style, UINT id, int width)
{
    return ::CreateWindowExW(0, className, nullptr, style, 0, 0, width, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                             nullptr);
}

// The instance can be null, so callers test the result before each use.
ICommandRouter* Router()
{
    return ICommandRouter::Instance;
}

}  // namespace

// The listeners are only made here; OnInitDialog joins them. They are kept as members because
// Remove needs the same objects that were added.
CAddressBar::CAddressBar(CDoc& doc, CNaviHistory& history) : m_doc(doc), m_history(history)
{
    m_docListener = MakeMemfunListener(this, &CAddressBar::OnDocChanged);
    m_historyListener = MakeMemfunListener(this, &CAddressBar::OnHistoryChanged);
}

CAddressBar::~CAddressBar()
{
    // The window goes while the members its handlers use still exist.
    if (IsWindow())
        DestroyWindow();
    // OnDestroy has already detached them if there was a window, so this removal may find nothing
    // to remove.
    DetachListeners();
}

// Any id other than back or forward yields the search-menu button.
CImageButton& CAddressBar::GetButton(UINT id)
{
    return id == ID_BACK ? m_back : id == ID_FORWARD ? m_forward : m_searchMenu;
}

void CAddressBar::ApplySetting(std::vector<CIsInputKey*>& inputKeys)
{
    // Settings can be applied repeatedly, but the bar must enter the key list just once.
    if (!m_inputKeyAdded) {
        inputKeys.push_back(this);
        m_inputKeyAdded = true;
    }
    CSetting& setting = GetCurrentSetting();
    // The lists may have been replaced with the settings.
    m_pathCombo.m_items = &setting.OpenPathes.Items;
    m_searchCombo.m_items = &setting.SearchTexts.Items;
    // Without a window only the list pointers matter: CreateChildren reads the width from the
    // settings itself.
    if (!m_searchCombo.IsWindow())
        return;
    RECT client{};
    m_searchCombo.GetClientRect(&client);
    const int width = setting.MainFrame.SearchCtrlWidth;
    if (client.right - client.left == width)
        return;
    m_searchCombo.SetWindowPos(nullptr, 0, 0, width, client.bottom - client.top,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
}

BOOL CAddressBar::PreTranslateMessage(MSG* msg)
{
    return IsWindow() && ::IsDialogMessageW(m_hWnd, msg);
}

LRESULT CAddressBar::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CreateChildren();
    CSetting& setting = GetCurrentSetting();
    BindCombo(m_pathCombo, kPathId, MethodAccessor<CAddressBar, std::wstring, &CAddressBar::GetPathValue, &CAddressBar::SetPathValue>(),
              setting.OpenPathes);
    m_pathCombo.m_changed.Add(MakeMemfunListener(this, &CAddressBar::RunAddressOpen));
    m_pathCombo.m_enter.Add(MakeMemfunListener(this, &CAddressBar::RunAddressOpen));
    // A change of the path box opens the address, so committing at each keystroke would try to
    // open half-typed paths.
    m_pathCombo.m_commitOnEdit = false;
    BindCombo(m_searchCombo, kSearchId,
              MethodAccessor<CAddressBar, std::wstring, &CAddressBar::GetSearchValue, &CAddressBar::SetSearchValue>(),
              setting.SearchTexts);
    m_searchCombo.m_changed.Add(MakeMemfunListener(this, &CAddressBar::OnSearchChanged));
    m_searchCombo.m_enter.Add(MakeMemfunListener(this, &CAddressBar::OnSearchEnter));
    m_searchCombo.m_killFocus.Add(MakeMemfunListener(this, &CAddressBar::OnSearchFocusLost));
    LoadSearchHint();
    m_searchMenu.LoadImages(IDB_BUTTON_MENU, L"IMAGE");
    m_searchMenu.SubclassWindow(GetDlgItem(ID_SEARCH_MENU));
    // Joined after both combos are bound, since a document change fills and shows them.
    AttachListeners();
    // Made after the first open, the bar takes the place shown.
    if (CDocChangeEvent shown; GetShownPlaceChange(shown))
        OnDocChanged(nullptr, &shown);
    // No event has come yet, so this call gives the back and forward buttons their first enabled
    // state. The handler ignores both arguments.
    OnHistoryChanged(nullptr, nullptr);
    Layout();
    StartTimer();
    AddQuietTick(m_hWnd, WM_TIMER);
    // The keys stay where they are: the bar may be made after the frame
    // shows, and they belong to the view.
    return FALSE;
}

// The order of creation is also the order in which Tab visits the controls.
void CAddressBar::CreateChildren()
{
    const int searchWidth = GetCurrentSetting().MainFrame.SearchCtrlWidth;
    CreateChild(m_hWnd, L"BUTTON", kChildStyle, ID_BACK, 0);
    CreateChild(m_hWnd, L"BUTTON", kChildStyle, ID_FORWARD, 0);
    CreateChild(m_hWnd, L"COMBOBOX", kComboStyle, kPathId, 0);
    CreateChild(m_hWnd, L"COMBOBOX", kComboStyle, kSearchId, searchWidth);
    CreateChild(m_hWnd, L"BUTTON", kChildStyle, ID_SEARCH_MENU, 0);
    m_back.LoadImages(IDB_BUTTON_BACK, L"IMAGE");
    m_back.SubclassWindow(GetDlgItem(ID_BACK));
    m_forward.LoadImages(IDB_BUTTON_FORWARD, L"IMAGE");
    m_forward.SubclassWindow(GetDlgItem(ID_FORWARD));
}

void CAddressBar::BindCombo(CCombo& combo, UINT id, CSettingAccessor<CAddressBar, std::wstring> accessor,
                            CMruStrings& items)
{
    combo.Bind(GetDlgItem(id), this, accessor, &items.Items);
    combo.m_refillOnDropDown = true;
    combo.SetFont(GetFont(), TRUE);
}

void CAddressBar::LoadSearchHint()
{
    RECT client{};
    m_searchCombo.GetClientRect(&client);
    // The icon scales with the box: a client height of 21 gives 13 pixels, 42 gives 26. A box
    // without height gets no icon.
    const int size = ::MulDiv(client.bottom - client.top, 13, 21);
    m_searchCombo.m_edit.m_cue = size > 0 ? LoadIconImg(MAKEINTRESOURCEW(IDI_SEARCH_HINT), size, size) : nullptr;
    if (m_searchCombo.m_edit.IsWindow())
        m_searchCombo.m_edit.Invalidate(TRUE);
}

void CAddressBar::AttachListeners()
{
    m_doc.GetTargetListeners().Add(m_docListener);
    m_history.m_listeners.Add(m_historyListener);
}

void CAddressBar::DetachListeners()
{
    m_doc.GetTargetListeners().Remove(m_docListener);
    m_history.m_listeners.Remove(m_historyListener);
}

void CAddressBar::Refill(CCombo& combo, CMruStrings& items)
{
    combo.m_items = &items.Items;
    combo.FillList();
}

LRESULT CAddressBar::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    Layout();
    Invalidate(TRUE);
    return 0;
}

LRESULT CAddressBar::OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // The dialog keeps the font for WM_GETFONT.
    handled = FALSE;
    // A dialog gets WM_SETFONT before WM_INITDIALOG, when the combos don't exist yet; BindCombo
    // gives them the font later. Afterwards a new font can change the box height, so the hint is
    // loaded again at its new size.
    if (m_pathCombo.IsWindow() && m_searchCombo.IsWindow()) {
        const auto font = reinterpret_cast<HFONT>(wParam);
        m_pathCombo.SetFont(font, TRUE);
        m_searchCombo.SetFont(font, TRUE);
        LoadSearchHint();
    }
    Layout();
    return 0;
}

LRESULT CAddressBar::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != GetTimerId()) {
        handled = FALSE;
        return 0;
    }
    // With the last change at 1000 ms, a tick at 1400 does nothing and one at 1500 searches.
    // Another change at 1300 would move that to 1800. RunSearchFilter clears the dirty flag, so
    // one pause gives one search.
    if (m_searchDirty && GetViewTickCount() - m_searchChangeTime >= kSearchDelay) {
        RunSearchFilter(false);
        // The timer is a quiet tick: the command states follow the filter.
        PostMessageW(WM_NULL);
    }
    return 0;
}

LRESULT CAddressBar::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // The timer part stops the timer next.
    handled = FALSE;
    RemoveQuietTicks(m_hWnd);
    // The window can go before the bar object does, and the document and history must not call a
    // bar without controls.
    DetachListeners();
    return 0;
}

LRESULT CAddressBar::OnButton(WORD, WORD id, HWND, BOOL&)
{
    const size_t slot = id == ID_BACK ? kBackSlot : id == ID_FORWARD ? kForwardSlot : kSearchMenuSlot;
    if (ICommandRouter* router = Router())
        router->RunSlot(slot);
    return 0;
}

LRESULT CAddressBar::OnSearchCommand(WORD code, WORD, HWND, BOOL& handled)
{
    // The edit paints its hint only when it repaints: focus and text
    // changes show or hide it.
    if ((code == CBN_SETFOCUS || code == CBN_KILLFOCUS || code == CBN_EDITCHANGE) && m_searchCombo.m_edit.IsWindow())
        m_searchCombo.m_edit.Invalidate(TRUE);
    // Left unhandled so that the notification goes on down the message map to be reflected to the
    // combo.
    handled = FALSE;
    return 0;
}

void CAddressBar::RunAddressOpen(void*, void*)
{
    // Opening can lead to OnDocChanged, which assigns m_pathText; the copy keeps the pointer
    // passed below valid.
    const std::wstring path = m_pathText;
    if (IAddressCommands* commands = FindAddressCommands())
        commands->RunAddressOpen(path.c_str());
}

void CAddressBar::OnSearchChanged(void*, void*)
{
    m_searchDirty = true;
    m_searchChangeTime = GetViewTickCount();
}

void CAddressBar::OnSearchEnter(void*, void*)
{
    // Enter doesn't wait for the pause. This also clears the dirty flag, so the timer won't repeat
    // the search.
    RunSearchFilter(true);
    RememberSearchText();
}

void CAddressBar::OnSearchFocusLost(void*, void*)
{
    RememberSearchText();
}

// Called on Enter and on loss of focus, not from the timer, so pauses in the middle of a word
// leave no entries in the history.
void CAddressBar::RememberSearchText()
{
    CMruStrings& texts = GetCurrentSetting().SearchTexts;
    texts.Add(m_searchText);
    Refill(m_searchCombo, texts);
}

void CAddressBar::RunSearchFilter(bool push)
{
    // Cleared before the command runs, so a timer tick handled meanwhile can't start the same
    // search again.
    m_searchDirty = false;
    m_searchChangeTime = GetViewTickCount();
    const std::wstring text = m_searchText;
    // The combo's address goes along as the origin, which OnDocChanged compares to recognise its
    // own search. The text is a copy because that handler may assign m_searchText.
    if (IAddressCommands* commands = FindAddressCommands())
        commands->RunSearchFilter(text.c_str(), push, &m_searchCombo);
}

void CAddressBar::OnDocChanged(void*, void* argument)
{
    const auto* event = static_cast<const CDocChangeEvent*>(argument);
    if (!event || !event->m_navi || !m_pathCombo.IsWindow())
        return;
    const CNavi& navi = *event->m_navi;
    CSetting& setting = GetCurrentSetting();
    // The path a person reads, as the title shows it.
    m_pathText = ToLocationText(navi.m_path);
    setting.OpenPathes.Add(m_pathText);
    Refill(m_pathCombo, setting.OpenPathes);
    // The combo reads its value through GetPathValue, so m_pathText has to be set before this.
    m_pathCombo.ShowValue();
    // A listing the search box caused keeps what is being typed there.
    if (event->m_origin == &m_searchCombo)
        return;
    if (navi.m_searchFilter) {
        m_searchText = navi.m_searchFilter->GetPattern();
        setting.SearchTexts.Add(m_searchText);
        Refill(m_searchCombo, setting.SearchTexts);
    } else {
        // A location without a filter empties the box, or the previous location's search would
        // still show.
        m_searchText.clear();
    }
    m_searchCombo.ShowValue();
}

void CAddressBar::OnHistoryChanged(void*, void*)
{
    if (!m_back.IsWindow() || !m_forward.IsWindow())
        return;
    ICommandRouter* const router = Router();
    // Without a router both buttons are disabled. Otherwise each follows the probe of the same
    // slot its click runs.
    m_back.EnableWindow(router && router->ProbeSlot(kBackSlot));
    m_forward.EnableWindow(router && router->ProbeSlot(kForwardSlot));
}

}  // namespace fvt
