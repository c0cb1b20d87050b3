#pragma once

#include "foundation/NamedValues.h"
#include "resources/SettingPages.h"
#include "settings/DesignSetting.h"
#include "settings/NamedValueLists.h"
#include "settings_dialog/ComboBoxFontFace.h"
#include "settings_dialog/DesignPreviewCtrl.h"
#include "settings_dialog/MarginCombos.h"
#include "settings_dialog/SettingPage.h"
#include "uikit/bound_controls/BoundButtons.h"
#include "uikit/bound_controls/BoundListCombo.h"
#include "uikit/bound_controls/BoundValueCombo.h"

#include <array>
#include <functional>
#include <string>

namespace fvt {

// Asks the user for the background picture, starting at path: true with
// the chosen file in path; false after Cancel or a failure already shown.
using BackgroundPicker = std::function<bool(std::wstring& path)>;
// The open-file dialog by default; tests put their own in place. Returns
// the picker it replaces; an empty one restores the dialog.
BackgroundPicker SetBackgroundPicker(BackgroundPicker picker);

// The file name of a path: what follows its last "/" or "\".
std::wstring BackgroundFileName(const std::wstring& path);

// The "Design" page: the four fonts, the information tags' colour,
// background and margins with a live sample tag, the main view's
// background and the frame and selection decorations. The page shows its
// own copy of the background names, whose "Custom" entry carries the
// picture's file name.
class CSettingPageDesign : public CTemplatePageImpl<CSettingPageDesign>
{
public:
    static constexpr WORD IDD = IDD_PAGE_DESIGN;
    static constexpr int kFontCount = 4;

    void Load(const CSetting& setting) override;
    void Store(CSetting& setting) override;

    BOOL OnInitDialog();

    // The background picture: its name goes into the "Custom" entry; with
    // apply the picture becomes the background, and a path without a file
    // name throws IDS_FILENAME_MISSING_PATH and changes nothing.
    void SetBackgroundPath(const std::wstring& path, bool apply);
    // The picker, then the path applied: false after Cancel or an error,
    // which is shown.
    bool Browse();

    // A font's controls: face, style, size and, but for the general font,
    // the box that gives the font a face of its own.
    struct CFontGroup
    {
        CComboBoxFontFace<CSimpleFontSettingEx> face;
        CComboBoxEnum<CSimpleFontSettingEx, CFontStyles, DWORD> style;
        CComboBoxInt<CSimpleFontSettingEx> size;
        CButtonBool<CSimpleFontSettingEx> ownFace;
    };

    CDesignSetting m_design;
    // "Font", "DlgFont", "TagFont", "NoFont".
    std::array<CFontGroup, kFontCount> m_fonts;
    CDesignPreviewCtrl m_preview;
    CButtonColor<CDesignSetting> m_tagColor;
    CComboBoxEnum<CDesignSetting, CNamedInts, int> m_tagBk;
    std::array<MarginCombo, 6> m_tagMargins;
    CNamedInts m_bkNames;
    CComboBoxEnum<CDesignSetting, CNamedInts, int> m_bkType;
    CButtonColor<CDesignSetting> m_bkColor;
    CComboBoxEnum<CDesignSetting, CNamedInts, int> m_frameType;
    CComboBoxEnum<CDesignSetting, CNamedInts, int> m_selectType;

    BEGIN_MSG_MAP(CSettingPageDesign)
        COMMAND_ID_HANDLER(IDC_DESIGN_BACK_BROWSE, OnBrowse)
        CHAIN_MSG_MAP(CTemplatePageImpl<CSettingPageDesign>)
    END_MSG_MAP()

private:
    void BindFontGroup(int index);
    void BindLooks();
    void BindBackground();
    void FillBackgrounds();
    void EnableFace(int index);
    CSimpleFontSettingEx& FontOf(int index);

    LRESULT OnBrowse(WORD, WORD, HWND, BOOL&);
    void OnPreviewChanged(void*, void*) { m_preview.Refresh(); }
    void OnGeneralFaceChanged(void*, void*);
    void OnOwnFaceChanged(void* sender, void*);
    void OnBkTypeChanged(void*, void*);
};

}  // namespace fvt
