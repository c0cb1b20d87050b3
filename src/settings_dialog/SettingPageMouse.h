#pragma once

#include "foundation/NamedValues.h"
#include "resources/SettingPages.h"
#include "settings/UISetting.h"
#include "settings_dialog/ComboBoxPushAction.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"

class CAccels;
class CSetting;

namespace fvt {

// The "Mouse" page: what a click, a double click and a long push of the
// left and right buttons do on an image and outside the images, what their
// drags do, and the direction of the magnifying drag. It stores only the
// four mouse-action records and ZoomDirection of the UI section.
class CSettingPageMouse : public CTemplatePageImpl<CSettingPageMouse>
{
public:
    static constexpr WORD IDD = IDD_PAGE_MOUSE;
    static constexpr int kPushCount = 12;
    static constexpr int kDragCount = 4;
    static constexpr int kDeselectCount = 2;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    CUISetting m_ui;
    // What Load gave: "Undo changes" goes back to it.
    CUISetting m_loaded;
    // From IDC_MOUSE_IMAGE_L_CLICK on: on image the left button's click,
    // double click and long push, then the right one's; then the same out of
    // images.
    CComboBoxPushAction m_push[kPushCount];
    // From IDC_MOUSE_OUT_L_DESELECT on: the outer clicks' DESELECT_IF.
    CButtonFlags<CPushAction, DWORD> m_deselect[kDeselectCount];
    // From IDC_MOUSE_IMAGE_L_DRAG on: LAction, RAction, OuterLAction,
    // OuterRAction.
    CComboBoxEnum<CMouseActionSetting, CNamedInts, int> m_drag[kDragCount];
    CComboBoxEnum<CUISetting, CNamedInts, int> m_zoomDirection;

    BEGIN_MSG_MAP(CSettingPageMouse)
        COMMAND_ID_HANDLER(IDC_MOUSE_RESET, OnReset)
        COMMAND_ID_HANDLER(IDC_MOUSE_UNDO, OnUndo)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPageMouse>)
    END_MSG_MAP()

private:
    // The command list of the global resources; empty while there are none.
    static const CAccels& Commands();
    // The copy's mouse fields become those of from and every control shows
    // them; no changed list hears of it.
    void ShowFields(const CUISetting& from);
    void ShowValues();
    LRESULT OnReset(WORD, WORD, HWND, BOOL&);
    LRESULT OnUndo(WORD, WORD, HWND, BOOL&);
};

}  // namespace fvt
