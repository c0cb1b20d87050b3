#pragma once

#include "atl/AtlDialog.h"

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <exception>
#include <vector>

namespace WTL {

// A property sheet window: the PSM_ calls the program makes on it.
class CPropertySheetWindow : public ATL::CWindowW
{
public:
    CPropertySheetWindow(HWND window = nullptr) noexcept : CWindowW(window) {}

    BOOL SetActivePage(int index) noexcept { return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, index, 0)); }
    HWND GetActivePage() noexcept { return reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND)); }
    // -1 when no page is shown.
    int GetActiveIndex() noexcept
    {
        const HWND page = GetActivePage();
        return page ? static_cast<int>(SendMessage(PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page))) : -1;
    }
    HWND GetTabControl() noexcept { return reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)); }
    BOOL AddPage(HPROPSHEETPAGE page) noexcept
    {
        return static_cast<BOOL>(SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(page)));
    }
};

// While it lives, Ctrl+Tab and Ctrl+PageDown turn to the next page of the
// thread's property sheets, Ctrl+Shift+Tab and Ctrl+PageUp to the one
// before, wrapping round, as the system's modal sheet does in its own loop
// on Windows; Wine's loop does not. The first one on a thread holds its
// message hook; one made inside it does nothing.
class CSheetPageKeys
{
public:
    CSheetPageKeys() noexcept;
    ~CSheetPageKeys();
    CSheetPageKeys(const CSheetPageKeys&) = delete;
    CSheetPageKeys& operator=(const CSheetPageKeys&) = delete;

private:
    bool m_owner = false;
};

// A sheet object: its header and the pages it was given, run modally with
// PropertySheetW. Until the sheet window exists the object holds the page
// handles; the sheet takes them over at PSCB_INITIALIZED, where the object
// subclasses the window so that T's map sees its messages.
template <class T, class TBase = CPropertySheetWindow>
class CPropertySheetImpl : public ATL::CWindowImplBaseT<TBase>
{
public:
    explicit CPropertySheetImpl(UINT titleId = 0, UINT startPage = 0, HWND parent = nullptr) noexcept
    {
        m_psh.dwSize = sizeof(m_psh);
        m_psh.dwFlags = PSH_USECALLBACK;
        m_psh.hInstance = ATL::_AtlBaseModule.GetResourceInstance();
        m_psh.pszCaption = MAKEINTRESOURCEW(titleId);
        m_psh.nStartPage = startPage;
        m_psh.hwndParent = parent;
        m_psh.pfnCallback = T::PropSheetCallback;
    }
    // Handles no running sheet took over are the object's to destroy.
    ~CPropertySheetImpl() override
    {
        for (const HPROPSHEETPAGE page : m_pages)
            ::DestroyPropertySheetPage(page);
    }

    // Before the window exists the handle is kept for the run; afterwards
    // the sheet is given it. False when it could not be kept or the sheet
    // refused it: the handle is destroyed then.
    bool AddPage(HPROPSHEETPAGE page) noexcept
    {
        if (!page)
            return false;
        if (this->m_hWnd) {
            if (TBase::AddPage(page))
                return true;
            ::DestroyPropertySheetPage(page);
            return false;
        }
        try {
            m_pages.push_back(page);
        } catch (...) {
            ::DestroyPropertySheetPage(page);
            return false;
        }
        return true;
    }

    // The modal run: its result is PropertySheetW's (-1 when it failed).
    INT_PTR DoModal(HWND parent = ::GetActiveWindow()) noexcept
    {
        if (this->m_hWnd || !this->m_thunk.Allocate()) {
            ::SetLastError(this->m_hWnd ? ERROR_ALREADY_EXISTS : ERROR_OUTOFMEMORY);
            return -1;
        }
        m_psh.dwFlags &= ~PSH_MODELESS;
        if (!m_psh.hwndParent)
            m_psh.hwndParent = parent;
        m_psh.nPages = static_cast<UINT>(m_pages.size());
        m_psh.phpage = m_pages.empty() ? nullptr : m_pages.data();
        ATL::_AtlWinModule.AddCreateWndData(static_cast<CPropertySheetImpl*>(this));
        const CSheetPageKeys pageKeys;
        const INT_PTR result = ::PropertySheetW(&m_psh);
        ATL::_AtlWinModule.CancelCreateWndData(static_cast<CPropertySheetImpl*>(this));
        CleanUpPages();
        return result;
    }

    // At PSCB_INITIALIZED the sheet of this thread's run subclasses its window.
    static int CALLBACK PropSheetCallback(HWND sheet, UINT message, LPARAM) noexcept
    {
        if (message == PSCB_INITIALIZED)
            AttachSheet(sheet);
        return 0;
    }

    PROPSHEETHEADERW m_psh{};
    std::vector<HPROPSHEETPAGE> m_pages;

    BEGIN_MSG_MAP(CPropertySheetImpl)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
    END_MSG_MAP()

protected:
    static void AttachSheet(HWND sheet) noexcept
    {
        auto* self = static_cast<CPropertySheetImpl*>(ATL::_AtlWinModule.ExtractCreateWndData());
        if (!self)
            return;
        self->SubclassWindow(sheet);
        self->CleanUpPages();
    }

    // The sheet control owns the handles from here on.
    void CleanUpPages() noexcept
    {
        m_pages.clear();
        m_psh.nPages = 0;
        m_psh.phpage = nullptr;
    }

private:
    // A modeless sheet without a current page after OK or Cancel is over.
    LRESULT OnCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        const LRESULT result = this->DefWindowProc(message, wParam, lParam);
        const WORD id = LOWORD(wParam);
        if ((m_psh.dwFlags & PSH_MODELESS) && (id == IDOK || id == IDCANCEL) && !this->GetActivePage())
            this->DestroyWindow();
        return result;
    }

    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if ((m_psh.dwFlags & PSH_MODELESS) && (wParam & 0xFFF0) == SC_CLOSE)
            this->PostMessage(WM_CLOSE);
        else
            handled = FALSE;
        return 0;
    }
};

// A property page window: what a page asks of its sheet.
template <class TBase = ATL::CDialogWT<ATL::CWindowW>>
class CPropertyPageWindowT : public TBase
{
public:
    CPropertySheetWindow GetPropertySheet() const noexcept { return CPropertySheetWindow(this->GetParent()); }
};

// A page object: its PROPSHEETPAGE header points the sheet at the object,
// and the page callback hands the object to the page's first dialog message
// at PSPCB_CREATE. The page answers the sheet's PSN_ notifications with the
// defaults: show the page, let it go, no error, allow cancelling.
template <class T, class TBase = CPropertyPageWindowT<>>
class CPropertyPageImpl : public TBase
{
public:
    explicit CPropertyPageImpl(const wchar_t* title = nullptr) noexcept
    {
        m_psp.dwSize = sizeof(m_psp);
        m_psp.dwFlags = PSP_USECALLBACK;
        m_psp.hInstance = ATL::_AtlBaseModule.GetResourceInstance();
        m_psp.pfnDlgProc = T::StartDialogProc;
        m_psp.pfnCallback = T::PropPageCallback;
        m_psp.lParam = reinterpret_cast<LPARAM>(this);
        SetTitle(title);
    }

    // A title given by string id or as text; null keeps the template's caption.
    void SetTitle(const wchar_t* title) noexcept
    {
        m_psp.pszTitle = title;
        if (title)
            m_psp.dwFlags |= PSP_USETITLE;
        else
            m_psp.dwFlags &= ~PSP_USETITLE;
    }

    // The page's dialog from a template in memory, which must live as long
    // as the page handles made from the header.
    void SetTemplate(const DLGTEMPLATE* dialogTemplate) noexcept
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = dialogTemplate;
    }

    HPROPSHEETPAGE Create() noexcept { return ::CreatePropertySheetPageW(&m_psp); }

    static UINT CALLBACK PropPageCallback(HWND, UINT message, LPPROPSHEETPAGEW header) noexcept
    {
        if (message != PSPCB_CREATE || !header)
            return 1;
        auto* self = reinterpret_cast<CPropertyPageImpl*>(header->lParam);
        return self && self->BeginCreate(false) ? 1 : 0;
    }

    PROPSHEETPAGEW m_psp{};

    BEGIN_MSG_MAP(CPropertyPageImpl)
        if (uMsg == WM_NOTIFY && IsSheetNotification(reinterpret_cast<const NMHDR*>(lParam))) {
            lResult = 0;
            return TRUE;
        }
    END_MSG_MAP()

private:
    // A PSN_ code of the page itself or of its sheet.
    bool IsSheetNotification(const NMHDR* header) const noexcept
    {
        if (!header || (header->hwndFrom != this->m_hWnd && header->hwndFrom != this->GetParent()))
            return false;
        switch (header->code) {
        case PSN_SETACTIVE:
        case PSN_KILLACTIVE:
        case PSN_APPLY:
        case PSN_RESET:
        case PSN_HELP:
        case PSN_WIZBACK:
        case PSN_WIZNEXT:
        case PSN_WIZFINISH:
        case PSN_QUERYCANCEL:
        case PSN_TRANSLATEACCELERATOR:
        case PSN_QUERYINITIALFOCUS:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace WTL
