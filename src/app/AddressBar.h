#pragma once

#include "resources/Dialogs.h"
#include "atl/AtlDialog.h"
#include "atl/AtlMsgMap.h"
#include "foundation/EventListener.h"
#include "resources/CommandIds.h"
#include "settings/ListElements.h"
#include "uikit/bound_controls/BoundStringCombo.h"
#include "uikit/controls/ImageButton.h"
#include "uikit/controls/TransparentChild.h"
#include "uikit/timers/SingleTimer.h"
#include "uikit/windows/InputKey.h"
#include "uikit/windows/MessageFilterImpl.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct CMruStrings;

namespace fvt {

class CDoc;
class CNaviHistory;

// The rectangles of the bar's children in its client area: the back and
// forward buttons, the path box, the search box and the search-menu button.
struct CAddressBarLayout
{
    RECT back{};
    RECT forward{};
    RECT path{};
    RECT search{};
    RECT menu{};
    int height = 0;  // of the bar itself
};

// Where the children go in a bar of clientWidth with boxes of boxHeight
// and a search box of searchWidth: the path box takes the rest, but never
// less than kMinBoxWidth, and then the search box gives way down to the same.
CAddressBarLayout CalcAddressBarLayout(int clientWidth, int boxHeight, int searchWidth);

// The second band of the menu panel: back, forward, the path of the listed
// location, the search text that filters it, and the search menu. It opens
// a typed or picked path, filters by a typed text once typing pauses for
// kSearchDelay, and remembers both in the settings' history lists. It acts
// only through the command router.
class CAddressBar : public ATL::CDialogImpl<CAddressBar>,
                    public CSingleTimerImpl<CAddressBar, 100, 1>,
                    public CTransparentChildImpl<CAddressBar>,
                    public CIsInputKeyImpl<CAddressBar>,
                    public CMessageFilterImpl
{
public:
    enum { IDD = IDD_ADDRESS_BAR };
    static constexpr UINT kPathId = 392;
    static constexpr UINT kSearchId = 393;
    static constexpr DWORD kSearchDelay = 500;
    static constexpr int kMinBoxWidth = 10;

    using CCombo = CComboBoxString<CAddressBar, CSharedTextList>;
    using CTimer = CSingleTimerImpl<CAddressBar, 100, 1>;

    // Both outlive the bar's window; the window joins their listeners.
    CAddressBar(CDoc& doc, CNaviHistory& history);
    ~CAddressBar() override;
    CAddressBar(const CAddressBar&) = delete;
    CAddressBar& operator=(const CAddressBar&) = delete;

    // The first call adds the bar's key set to inputKeys; every call takes
    // the search box's width from the settings. Nothing is stored at save
    // time: the splitter stores the width as it moves.
    void ApplySetting(std::vector<CIsInputKey*>& inputKeys);
    // Tab and the dialog keys among the bar's controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    const std::wstring& GetPathText() const { return m_pathText; }
    const std::wstring& GetSearchText() const { return m_searchText; }
    // The search combo is the origin of the listings its filter causes.
    CCombo& GetPathCombo() { return m_pathCombo; }
    CCombo& GetSearchCombo() { return m_searchCombo; }
    CImageButton& GetButton(UINT id);
    // Whether a typed search waits for its pause.
    bool IsSearchPending() const { return m_searchDirty; }

    void Layout();
    // The point (client coordinates) lies between the two boxes.
    bool HitSplitter(POINT point) const;

    BEGIN_MSG_MAP(CAddressBar)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        COMMAND_HANDLER(ID_BACK, BN_CLICKED, OnButton)
        COMMAND_HANDLER(ID_FORWARD, BN_CLICKED, OnButton)
        COMMAND_HANDLER(ID_SEARCH_MENU, BN_CLICKED, OnButton)
        COMMAND_ID_HANDLER(kSearchId, OnSearchCommand)
        CHAIN_MSG_MAP(CTransparentChildImpl<CAddressBar>)
        CHAIN_MSG_MAP(CTimer)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    std::wstring GetPathValue() const { return m_pathText; }
    void SetPathValue(std::wstring text) { m_pathText = std::move(text); }
    std::wstring GetSearchValue() const { return m_searchText; }
    void SetSearchValue(std::wstring text) { m_searchText = std::move(text); }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnSetCursor(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnButton(WORD, WORD id, HWND, BOOL&);
    LRESULT OnSearchCommand(WORD code, WORD, HWND, BOOL& handled);

    void CreateChildren();
    void BindCombo(CCombo& combo, UINT id, CSettingAccessor<CAddressBar, std::wstring> accessor,
                   CMruStrings& items);
    void LoadSearchHint();
    void AttachListeners();
    void DetachListeners();
    // The combo's list shown anew from its history list.
    static void Refill(CCombo& combo, CMruStrings& items);

    void RunAddressOpen(void* sender, void* argument);
    void OnSearchChanged(void* sender, void* argument);
    void OnSearchEnter(void* sender, void* argument);
    void OnSearchFocusLost(void* sender, void* argument);
    void RememberSearchText();
    void RunSearchFilter(bool push);
    void OnDocChanged(void* sender, void* argument);
    void OnHistoryChanged(void* sender, void* argument);

    CDoc& m_doc;
    CNaviHistory& m_history;
    CImageButton m_back;
    CImageButton m_forward;
    CImageButton m_searchMenu;
    std::wstring m_pathText;
    std::wstring m_searchText;
    // The search-change clock: dirty from a committed change until its
    // search runs, which is due kSearchDelay after the last change.
    DWORD m_searchChangeTime = 0;
    bool m_searchDirty = false;
    POINT m_splitterAnchor{};
    CCombo m_pathCombo;
    CCombo m_searchCombo;
    bool m_inputKeyAdded = false;
    std::shared_ptr<CEventListener> m_docListener;
    std::shared_ptr<CEventListener> m_historyListener;
};

}  // namespace fvt
