#pragma once

#include "atl/AtlApp.h"
#include "uikit/menus/MenuItem.h"
#include "uikit/popups/LayeredWindow.h"
#include "uikit/windows/Dpi.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

class CToolBarResource;
namespace WTL {
class CImageListWT;
}

namespace qzr {

// The popup's layout in pixels at the reference font height, scaled by the
// menu font's tmHeight.
struct CPopupMenuMetrics
{
    int fontHeight = 15;   // the reference font height of the others
    int linePadding = 10;  // added to the font height for an item and for the title line
    int separatorHeight = 7;
    int titleIndent = 16;  // added to the title's width: its left indent
    int titleGap = 7;      // below the title line
    int marginLeft = 3;
    int marginTop = 3;
    int marginRight = 3;
    int marginBottom = 3;
    int iconColumnWidth = 27;   // the icon and check mark column
    int iconTextGap = 5;        // between that column and the text
    int textShortcutGap = 32;   // between the text and the shortcut column
    int arrowColumnWidth = 16;  // after the shortcut column: room for the sub-menu arrow
};

// The metrics for a font of fontHeight: that height, and every other field
// times fontHeight / metrics.fontHeight, truncated (all 0 when the reference
// height is 0).
CPopupMenuMetrics ScaleMetrics(const CPopupMenuMetrics& metrics, int fontHeight);

// The kit's own popup menu: a menu handle shown in a layered window drawn
// with GDI+, with toolbar icons and an optional title, run by a modal loop of
// its own whose filter sees every message of the thread. The popups never
// become active, capture the mouse or take the focus. Held by shared
// pointer; an open popup owns its open sub-menu.
class CPopupMenu
    : public CLayeredWindowImpl<CPopupMenu, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED>>,
      public WTL::CMessageFilter
{
    using CLayeredBase = CLayeredWindowImpl<CPopupMenu, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, WS_EX_LAYERED>>;

public:
    DECLARE_WND_CLASS_EX(L"qzr:PopupMenu", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

    BEGIN_MSG_MAP(CPopupMenu)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
        MESSAGE_HANDLER(WM_ACTIVATEAPP, OnActivateApp)
        CHAIN_MSG_MAP(CLayeredBase)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnFilterMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnFilterButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, OnFilterButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnFilterButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnFilterButtonUp)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnFilterConsume)
        MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnFilterConsume)
        MESSAGE_HANDLER(WM_NCLBUTTONDOWN, OnFilterNcButtonDown)
        MESSAGE_HANDLER(WM_NCRBUTTONDOWN, OnFilterNcButtonDown)
        MESSAGE_HANDLER(WM_MOUSEWHEEL, OnFilterMouseWheel)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, OnFilterKeyDown)
        MESSAGE_HANDLER(WM_KEYDOWN, OnFilterKeyDown)
    END_MSG_MAP()

    CPopupMenu() = default;
    ~CPopupMenu();

    void SetMetrics(const CPopupMenuMetrics& metrics) { m_metrics = metrics; }
    // Not owned; null: the system menu font.
    void SetFont(HFONT font) { m_fontHandle = font; }
    void SetTitle(const std::wstring& title);
    // Only on a root, only on a change.
    void SetCollapsed(bool collapsed);

    bool HasImages() const { return m_toolBar && m_imageList; }
    // The icons of the toolbar's commands at the DPI pair (the program's
    // without one); false keeps the previous icons.
    bool LoadToolBarImages(UINT id, const CDpiPair* dpi = nullptr);
    // The toolbar's bitmap strip masked by colour; not remade for the font.
    bool LoadToolBarImages(UINT id, COLORREF mask);

    // With TPM_RETURNCMD the chosen id (0 for none); else 1 when WM_COMMAND
    // was posted to the owner. Returns when the menu chain has closed.
    UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, const TPMPARAMS* params);

    void Layout() override {}
    void Draw(HDC dc, bool newSurface) override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // What the popup shows, for the menu bar and tests.
    HMENU GetMenu() const { return m_menu; }
    const Gdiplus::CMenuItems& GetItems() const { return m_items; }
    int GetSelection() const { return m_selection; }
    int GetFontHeight() const { return m_fontHeight; }
    int GetTitleWidth() const { return m_titleWidth; }
    bool IsCollapsed() const { return m_collapsed; }
    const std::shared_ptr<CPopupMenu>& GetChild() const { return m_child; }
    const std::shared_ptr<WTL::CImageListWT>& GetImageList() const { return m_imageList; }
    const std::shared_ptr<CToolBarResource>& GetToolBar() const { return m_toolBar; }

    HWND m_owner = nullptr;  // gets WM_INITMENUPOPUP, WM_MENUSELECT and WM_COMMAND
    HWND m_wheelTarget = nullptr;
    bool m_collapsible = false;  // draws the title line; only then can it collapse
    bool m_rightButtonChosen = false;  // root: the item was released with the right button

private:
    enum State
    {
        kOpen = 0,
        kClosing = 1,  // hidden after a press outside, waiting for the release
        kClosed = 2,
    };

    using ImageListPtr = std::shared_ptr<WTL::CImageListWT>;
    using ImageListMaker = std::function<bool(const CToolBarResource&, ImageListPtr&)>;

    // Opening (PopupMenu.cpp). A failed load keeps the previous icons.
    bool ReplaceImages(UINT id, bool perDpi, const ImageListMaker& make);
    bool Popup(HMENU menu, UINT flags, POINT point, const RECT* exclusion, CPopupMenu* parent);
    void ReadFont();
    void AdjustIconsToFont();
    SIZE MeasureAndLayout();
    RECT Place(SIZE size, UINT flags, POINT point, const RECT* exclusion) const;
    bool IsRootCollapsed() const;
    int GetIconIndex(const Gdiplus::CMenuItem& item) const;
    RECT GetTitleBlock(const CPopupMenuMetrics& s) const;

    // Running (PopupMenuInput.cpp).
    void RunLoop();
    CPopupMenu& GetRoot();
    CPopupMenu& GetDeepest();
    void Cancel();
    void Choose(UINT id);
    void Close();
    void OnMouseMove(POINT point);
    void OnButtonDown(POINT point);
    void OnButtonUp(POINT point, bool right);
    void OnKey(UINT key, int repeat);
    void OnMnemonic(UINT key);
    bool ExpandIfCollapsed();
    bool SetSelection(int index);
    // From the keyboard, the sub-menu selects its first item, as the
    // system's menus do: the next Right then knows where it stands.
    void OpenSubMenu(int index, bool selectFirst = false);
    void CloseSubMenus();
    bool HitsClient(POINT point) const;
    CPopupMenu* FindDeepestHit(POINT point);
    WORD FindParentItem(HMENU menu) const;
    std::shared_ptr<CPopupMenu> CreateSubMenu();
    void SendCloseNotification() const;

    LRESULT OnMouseActivate(UINT, WPARAM, LPARAM, BOOL&) { return MA_NOACTIVATE; }
    LRESULT OnActivateApp(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnFilterMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFilterButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFilterButtonUp(UINT message, WPARAM, LPARAM, BOOL&);
    LRESULT OnFilterConsume(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnFilterNcButtonDown(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnFilterMouseWheel(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnFilterKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);

    // Painting (PopupMenuPaint.cpp).
    void DrawItem(const Gdiplus::CMenuItem& item, Gdiplus::Graphics& graphics, const CPopupMenuMetrics& s,
                  const Gdiplus::StringFormat& format, const Gdiplus::Brush& text, const Gdiplus::Brush& disabled,
                  const Gdiplus::Brush& separator, int iconIndex);

    HMENU m_menu = nullptr;
    bool m_collapsed = false;
    std::wstring m_title;
    CPopupMenuMetrics m_metrics;
    bool m_iconsPerDpi = false;
    std::shared_ptr<CToolBarResource> m_toolBar;
    std::shared_ptr<WTL::CImageListWT> m_imageList;
    HFONT m_fontHandle = nullptr;
    std::shared_ptr<Gdiplus::Font> m_font;
    Gdiplus::CMenuItems m_items;
    int m_fontHeight = 0;
    int m_textWidth = 0;
    int m_shortcutWidth = 0;
    int m_titleWidth = 0;
    int m_selection = -1;
    UINT m_result = 0;
    POINT m_openingCursor{};
    CPopupMenu* m_parent = nullptr;
    std::shared_ptr<CPopupMenu> m_child;
    WPARAM m_buttonsAtOpening = 0;
    int m_state = kOpen;
    POINT m_lastMousePoint{INT_MIN, INT_MIN};
    MSG* m_currentMessage = nullptr;
};

}  // namespace qzr
