/*
 * Edits a private copy of the design section: Load fills m_design, the controls bound in
 * OnInitDialog work on it, and Store hands the whole record back. Change listeners carry an edit
 * further, to the sample tag, to the enabling of a face combo, or to the file picker when a custom
 * background has no picture yet. SetBackgroundPath sets the picture path and renames the "Custom"
 * entry with it, and FillBackgrounds has to follow before the combo shows the new name. The picker
 * that Browse calls is one replaceable function shared by the process.
 */
#include "settings_dialog/SettingPageDesign.h"

#include "commands/file/CommandBrowsePath.h"
#include "foundation/ResString.h"
#include "resources/strings/settings.h"
#include "resources/strings/uikit.h"
#include "settings/FontAccessors.h"
#include "settings/Setting.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/messages/ProgramMsg.h"

#include <utility>

namespace fvt {

namespace {

// The first control of each font group: face, then style and size; the
// box that gives the font its own face two ids before the face.
constexpr int kFontFirstIds[CSettingPageDesign::kFontCount] = {IDC_DESIGN_FONT_NAME, IDC_DESIGN_DIALOG_FONT_NAME,
                                                               IDC_DESIGN_VIEW_FONT_NAME, IDC_DESIGN_SELECT_FONT_NAME};
// These indexes select both a row of kFontFirstIds and a record in FontOf.
constexpr int kGeneralFont = 0;
constexpr int kTagFont = 2;
// The sizes offered in the drop-down list; the accepted range is set separately through SetRange.
constexpr int kFontSizeFirst = 7;
constexpr int kFontSizeLast = 32;

// Leaves path untouched unless the dialog ended with OK.
bool PickWithDialog(std::wstring& path)
{
    CCommandBrowsePath browse(false, &GetMsgSink());
    browse.m_dlg.SetPath(path);
    browse.Exec(true, false);
    if (browse.m_result != IDOK)
        return false;
    path = browse.m_dlg.GetPath();
    return true;
}

BackgroundPicker& Picker()
{
    // A local static is built on the first call, so it is ready whenever a caller needs it.
    static BackgroundPicker picker = &PickWithDialog;
    return picker;
}

// Works in a fixed order: the combo needs its table before AddNames, and its entries before the
// width is fitted and the value shown. It gets the addresses of record and names, so both must
// outlive its use.
template <class TCombo, class TRecord, class TTable, class TValue>
void BindNames(HWND page, int id, TCombo& combo, TRecord& record, CSettingAccessor<TRecord, TValue> accessor,
               const TTable& names)
{
    combo.Bind(::GetDlgItem(page, id), &record, accessor, &names);
    combo.AddNames();
    FitComboDroppedWidth(combo);
    combo.ShowValue();
}

}  // namespace

BackgroundPicker SetBackgroundPicker(BackgroundPicker picker)
{
    // An empty picker is swapped for the dialog here because Browse calls the stored function
    // without a check, and calling an empty std::function throws.
    return std::exchange(Picker(), picker ? std::move(picker) : BackgroundPicker(&PickWithDialog));
}

// "C:\a\b.png" gives "b.png", a path without a separator comes back whole, and "C:\a\" gives an
// empty name.
std::wstring BackgroundFileName(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

void CSettingPageDesign::Load(const CSetting& setting)
{
    m_design = setting.Design;
}

void CSettingPageDesign::Store(CSetting& setting)
{
    setting.Design = m_design;
}

BOOL CSettingPageDesign::OnInitDialog()
{
    // The fonts are enumerated once for all four groups; each face is shown again after its combo
    // has the list.
    const std::vector<std::wstring> faces = EnumFontFaces();
    for (int index = 0; index < kFontCount; ++index) {
        BindFontGroup(index);
        m_fonts[static_cast<size_t>(index)].face.SetFaces(faces);
        m_fonts[static_cast<size_t>(index)].face.ShowValue();
    }
    m_preview.m_design = &m_design;
    m_preview.Subclass(GetDlgItem(IDC_DESIGN_PREVIEW));
    m_preview.Refresh();
    BindLooks();
    BindBackground();
    return TRUE;
}

// The order must match kFontFirstIds, or a group would edit another font's record. The index is
// not checked.
CSimpleFontSettingEx& CSettingPageDesign::FontOf(int index)
{
    CSimpleFontSettingEx* fonts[kFontCount] = {&m_design.Font, &m_design.DlgFont, &m_design.TagFont,
                                               &m_design.NoFont};
    return *fonts[index];
}

void CSettingPageDesign::BindFontGroup(int index)
{
    CFontGroup& group = m_fonts[static_cast<size_t>(index)];
    CSimpleFontSettingEx& font = FontOf(index);
    const int first = kFontFirstIds[index];
    if (index != kGeneralFont) {
        group.ownFace.Bind(GetDlgItem(first - 2), &font, FontUseCustomFaceAccessor());
        group.ownFace.m_changed.Add(MakeMemfunListener(this, &CSettingPageDesign::OnOwnFaceChanged));
        group.ownFace.ShowValue();
    }
    group.face.Bind(GetDlgItem(first), &font, FontFaceAccessor());
    // Needs the face combo bound already, since it enables or disables that window.
    if (index != kGeneralFont)
        EnableFace(index);
    BindNames(m_hWnd, first + 1, group.style, font, FontStyleAccessor(), GetNamedValueLists().fontStyle);
    group.size.Bind(GetDlgItem(first + 2), &font, FontSizeAccessor());
    group.size.SetRange(RangeOf<&CDesignSetting::Font>());
    FillComboRange(group.size, kFontSizeFirst, kFontSizeLast, 1, 0);
    group.size.ShowValue();
    // The sample tag depends on all of the tag font's values, but on the general font only through
    // its face.
    if (index == kTagFont) {
        const auto refresh = MakeMemfunListener(this, &CSettingPageDesign::OnPreviewChanged);
        group.face.m_changed.Add(refresh);
        group.style.m_changed.Add(refresh);
        group.size.m_changed.Add(refresh);
    } else if (index == kGeneralFont) {
        group.face.m_changed.Add(MakeMemfunListener(this, &CSettingPageDesign::OnGeneralFaceChanged));
    }
}

void CSettingPageDesign::BindLooks()
{
    const auto refresh = MakeMemfunListener(this, &CSettingPageDesign::OnPreviewChanged);
    m_tagColor.Bind(GetDlgItem(IDC_DESIGN_TAG_COLOR), &m_design, FieldAccessor<&CDesignSetting::InfoTagTextColor>());
    m_tagColor.m_changed.Add(refresh);
    m_tagColor.ShowValue();
    const CNamedValueLists& names = GetNamedValueLists();
    BindNames(m_hWnd, IDC_DESIGN_TAG_BACK, m_tagBk, m_design, IntFieldAccessor<&CDesignSetting::InfoTagBkType>(),
              names.tagBkType);
    m_tagBk.m_changed.Add(refresh);
    BindMarginCombos(m_hWnd, m_tagMargins, IDC_DESIGN_TAG_MARGIN_TOP, m_design.InfoTagMargin, "TLRBXY", refresh);
}

void CSettingPageDesign::BindBackground()
{
    const CNamedValueLists& names = GetNamedValueLists();
    // A copy: the process-wide table keeps its plain "Custom".
    m_bkNames = names.bkType;
    // With apply false an empty path is accepted and the background type stays as loaded; only the
    // "Custom" entry's text is prepared before the combo is filled.
    SetBackgroundPath(m_design.BkPath, false);
    m_bkType.Bind(GetDlgItem(IDC_DESIGN_BACK_TYPE), &m_design, IntFieldAccessor<&CDesignSetting::BkType>(), &m_bkNames);
    FillBackgrounds();
    // Added after the first fill, so showing the loaded value cannot reach OnBkTypeChanged and
    // open the picker.
    m_bkType.m_changed.Add(MakeMemfunListener(this, &CSettingPageDesign::OnBkTypeChanged));
    m_bkColor.Bind(GetDlgItem(IDC_DESIGN_BACK_COLOR), &m_design, FieldAccessor<&CDesignSetting::BkColor>());
    m_bkColor.ShowValue();
    BindNames(m_hWnd, IDC_DESIGN_FRAME_TYPE, m_frameType, m_design, IntFieldAccessor<&CDesignSetting::FrameType>(),
              names.frameType);
    BindNames(m_hWnd, IDC_DESIGN_SELECT_TYPE, m_selectType, m_design, IntFieldAccessor<&CDesignSetting::SelectType>(),
              names.selectType);
}

// Rebuilds the list after a change in m_bkNames; clearing it also drops the selection, so the
// value is shown again at the end.
void CSettingPageDesign::FillBackgrounds()
{
    m_bkType.ResetContent();
    m_bkType.AddNames();
    FitComboDroppedWidth(m_bkType);
    m_bkType.ShowValue();
}

void CSettingPageDesign::SetBackgroundPath(const std::wstring& path, bool apply)
{
    const std::wstring name = BackgroundFileName(path);
    // Thrown before anything is assigned, so a refused path leaves the record and the names as
    // they were.
    if (name.empty() && apply)
        throw my::CException(IDS_FILENAME_MISSING_PATH, path);
    m_design.BkPath = path;
    std::wstring text = CResString(IDS_BACKGROUND_CUSTOM).Get();
    if (!name.empty())
        text += L" | " + name;
    const auto custom = static_cast<size_t>(BkType::CUSTOM);
    // The slot gets a new object instead of a changed one: copying the table copied only pointers,
    // so an edit in place would show in the process-wide table too. For "D:\sky.png" the text ends
    // in " | sky.png".
    if (custom < m_bkNames.size())
        m_bkNames[custom] = std::make_shared<CNamedInt>(std::move(text), static_cast<INT32>(BkType::CUSTOM));
    if (apply)
        m_design.BkType = BkType::CUSTOM;
}

bool CSettingPageDesign::Browse()
{
    // The picker works on a local copy, so Cancel cannot alter the record.
    std::wstring path = m_design.BkPath;
    if (!Picker()(path))
        return false;
    if (!RunGuardedShowError(GetMsgSink(), [&] { SetBackgroundPath(path, true); }))
        return false;
    FillBackgrounds();
    return true;
}

LRESULT CSettingPageDesign::OnBrowse(WORD, WORD, HWND, BOOL&)
{
    Browse();
    return 0;
}

void CSettingPageDesign::EnableFace(int index)
{
    CFontGroup& group = m_fonts[static_cast<size_t>(index)];
    const bool enable = FontOf(index).m_useCustomFace;
    // The focus moves on before the combo is disabled; otherwise a disabled window would keep it
    // and the keyboard would stop working in the dialog.
    if (!enable && ::GetFocus() == group.face.m_hWnd)
        SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    group.face.EnableWindow(enable);
}

void CSettingPageDesign::OnGeneralFaceChanged(void*, void*)
{
    // The main-view font takes the general face while it has none of its own.
    if (!m_design.TagFont.m_useCustomFace)
        m_preview.Refresh();
}

void CSettingPageDesign::OnOwnFaceChanged(void* sender, void*)
{
    // The sender is recognised by the address of its box. The general font is left out because it
    // has no such box.
    for (int index = kGeneralFont + 1; index < kFontCount; ++index) {
        if (sender != static_cast<void*>(&m_fonts[static_cast<size_t>(index)].ownFace))
            continue;
        EnableFace(index);
        if (index == kTagFont)
            m_preview.Refresh();
    }
}

// "Custom" with a path needs nothing more. Without one the picker opens, and if it yields no
// picture the type falls back to NONE, not to the earlier choice, which the combo has already
// overwritten.
void CSettingPageDesign::OnBkTypeChanged(void*, void*)
{
    if (m_design.BkType != BkType::CUSTOM || !m_design.BkPath.empty())
        return;
    if (Browse())
        return;
    m_design.BkType = BkType::NONE;
    m_bkType.ShowValue();
}

}  // namespace fvt
