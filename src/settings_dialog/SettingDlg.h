#pragma once

#include "atl/AtlPropSheet.h"
#include "resources/strings/settings_dialog.h"
#include "settings/Setting.h"
#include "settings_dialog/SettingPage.h"
#include "settings_dialog/SettingPageDesign.h"
#include "settings_dialog/SettingPageEdit.h"
#include "settings_dialog/SettingPageGeneral.h"
#include "settings_dialog/SettingPageAccel.h"
#include "settings_dialog/SettingPageLayout.h"
#include "settings_dialog/SettingPageMotion.h"
#include "settings_dialog/SettingPageMouse.h"
#include "settings_dialog/SettingPageOptimize.h"
#include "settings_dialog/SettingPagePreview.h"
#include "settings_dialog/SettingPageSearch.h"
#include "settings_dialog/SettingPageSlideshow.h"
#include "settings_dialog/SettingPageUI.h"

#include <vector>

class CSimpleFontSetting;

// Clears DS_CONTEXTHELP in a dialog template the property-sheet control
// hands over (plain or extended) and writes the point size into its font;
// a size of 0 or a template without a font keeps the size.
void PrepareSheetTemplate(void* dialogTemplate, int pointSize) noexcept;

// A modal sheet of pages that copy settings: no Apply button, the caption
// IDS_SETTINGS_TITLE, the pages' headers in page order. T fills the page list and
// the header list in its constructor.
template <class T, class TPage>
class CSettingDlgImpl : public WTL::CPropertySheetImpl<T>
{
public:
    static constexpr UINT kTitleId = IDS_SETTINGS_TITLE;

    CSettingDlgImpl() : WTL::CPropertySheetImpl<T>(kTitleId) { this->m_psh.dwFlags |= PSH_NOAPPLYNOW; }

    // A handle for each page header, in order; a page whose handle cannot
    // be made or kept is left out.
    virtual void AddPages()
    {
        for (PROPSHEETPAGEW* header : m_headers)
            this->AddPage(::CreatePropertySheetPageW(header));
    }

    std::vector<TPage*> m_pageList;
    std::vector<PROPSHEETPAGEW*> m_headers;

protected:
    template <class TConcretePage>
    void AppendPage(TConcretePage& page)
    {
        m_pageList.push_back(&page);
        m_headers.push_back(&page.m_psp);
    }
};

// Centres the sheet on the header's parent, inside the work area, the first
// time it is shown.
template <class T>
class CCenterPropertySheet
{
public:
    BEGIN_MSG_MAP(CCenterPropertySheet)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
    END_MSG_MAP()

    bool m_centered = false;

private:
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        if (!wParam || m_centered)
            return 0;
        m_centered = true;
        T* sheet = static_cast<T*>(this);
        sheet->CenterWindow(sheet->m_psh.hwndParent);
        return 0;
    }
};

namespace fvt {

// The settings sheet: twelve pages over a working copy of the settings.
// Before it runs, the pages take the dialog font and Load the current
// settings; at OK the pages that were shown validate, then all twelve
// Store into the working copy and the sheet ends with 1. Cancel stores
// nothing.
class CSettingDlg : public CSettingDlgImpl<CSettingDlg, CSettingPage>, public CCenterPropertySheet<CSettingDlg>
{
public:
    using SheetBase = CSettingDlgImpl<CSettingDlg, CSettingPage>;
    using CenterBase = CCenterPropertySheet<CSettingDlg>;

    CSettingDlg();

    // The page with the dialog id is shown first; 0 or an unknown id, the first.
    void SetStartPage(int dialogId);
    // Face, style and character height of the font into every page's
    // template; the sheet's own frame takes the point size at creation.
    void SetFontSetting(const CSimpleFontSetting& font);
    void LoadPages(const CSetting& setting);
    // The modal run over parent; 1 after OK.
    INT_PTR DoModal(HWND parent);

    // The sheet callback: the template's font size and help flag before
    // the sheet exists, the subclassing once it does.
    static int CALLBACK PropSheetCallback(HWND sheet, UINT message, LPARAM parameter) noexcept;

    // The shown pages' checks, in page order, up to the first that fails:
    // that page is selected, the control it names focused and the error
    // shown. True when all passed.
    bool ValidatePages();

    BEGIN_MSG_MAP(CSettingDlg)
        if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK && !OnOk()) {
            lResult = 0;
            return TRUE;
        }
        CHAIN_MSG_MAP(CenterBase)
        CHAIN_MSG_MAP(SheetBase)
    END_MSG_MAP()

    CSetting m_setting;
    // The pages in page order.
    CSettingPageGeneral m_general;
    CSettingPageEdit m_edit;
    CSettingPageMouse m_mouse;
    CSettingPageUI m_wheel;
    CSettingPageAccel m_keyboard;
    CSettingPageDesign m_design;
    CSettingPageLayout m_layout;
    CSettingPagePreview m_preview;
    CSettingPageSearch m_search;
    CSettingPageSlideshow m_slideshow;
    CSettingPageMotion m_motion;
    CSettingPageOptimize m_optimize;

private:
    // Validates, then stores every page; false keeps the sheet open.
    bool OnOk();

    // The point size the sheet's template takes; 0 keeps its own.
    int m_pointSize = 0;
};

}  // namespace fvt
