/*
 * Edits copies of the start path, part of the UI section and the two history lists. Load fills
 * them, the bound controls change them, ValidateCtrls settles what depends on several controls,
 * and Store hands them back. Store does no checking or trimming of its own, so ValidateCtrls has
 * to run first. Clearing the history is the exception: it also empties the running program's lists
 * directly.
 */
#include "settings_dialog/SettingPageGeneral.h"

#include "commands/file/CommandBrowsePath.h"
#include "document/NaviHistory.h"
#include "resources/strings/settings_dialog.h"
#include "settings/CurrentSetting.h"
#include "settings/NamedValueLists.h"
#include "settings/Setting.h"
#include "uikit/bound_controls/ComboUtil.h"
#include "uikit/messages/ProgramMsg.h"

#include <algorithm>

namespace fvt {

namespace {

// Ids and masks are paired by position, here and in the context-menu tables below, so both arrays
// of a pair must be kept in the same order.
constexpr int kSortResetIds[] = {IDC_GENERAL_SORT_RESET_ON_START, IDC_GENERAL_SORT_RESET_ON_FOLDER};
constexpr DWORD kSortResetMasks[] = {UIFlags::ResetSortTypeOnStart, UIFlags::ResetSortTypeOnOpen};
constexpr int kContextMenuIds[] = {IDC_GENERAL_MENU_ALL_WITH_SELECTION, IDC_GENERAL_MENU_ALL_WITHOUT_SELECTION,
                                    IDC_GENERAL_MENU_WHEEL_HINT};
constexpr DWORD kContextMenuMasks[] = {ContextMenuFlags::ShowAllForFile, ContextMenuFlags::ShowAllForFolder,
                                       ContextMenuFlags::ShowHelp};
// Limits only what the drop-down list offers; the accepted range comes from RangeOf.
constexpr int kMaxHistoryListLast = 20;

// The start path, empty when it cannot be resolved.
std::wstring StartPathOrEmpty(const CInitialPathSetting& initialPath)
{
    std::wstring path;
    CCtrlGuard guard;
    // If GetStartPath throws, the assignment never happens and path stays empty.
    guard.Run([&] { path = initialPath.GetStartPath(); });
    return path;
}

// The share of the UI section this page edits.
void CopyUIFields(const CUISetting& from, CUISetting& to)
{
    // Load and Store share this one list, so a field given a control here must be added to it or
    // its edits are lost. Fields outside it, such as EditFlags, stay untouched in the settings.
    CopyFields(from, to, &CUISetting::UIFlags, &CUISetting::ContextMenuFlags, &CUISetting::SaveHistory,
               &CUISetting::MaxHistory, &CUISetting::DefaultSortType, &CUISetting::CustomButtonType);
}

// The shared N makes a box array that does not match its tables in length a compile error.
template <size_t N>
void BindFlagBoxes(HWND page, std::array<CButtonFlags<CUISetting, DWORD>, N>& boxes, const int (&ids)[N],
                   const DWORD (&masks)[N], CUISetting& ui, CSettingAccessor<CUISetting, DWORD> accessor)
{
    for (size_t i = 0; i < N; ++i) {
        boxes[i].m_mask = masks[i];
        boxes[i].Bind(::GetDlgItem(page, ids[i]), &ui, accessor);
        boxes[i].ShowValue();
    }
}

void BindNamedList(HWND page, int id, CComboBoxEnum<CUISetting, CNamedInts, int>& combo, CUISetting& ui,
                   CSettingAccessor<CUISetting, int> accessor, const CNamedInts& names)
{
    combo.Bind(::GetDlgItem(page, id), &ui, accessor, &names);
    combo.AddNames();
    FitComboDroppedWidth(combo);
    combo.ShowValue();
}

// The count of a list; a negative one keeps nothing.
void LimitHistory(CMruStrings& list, int maxCount, bool save)
{
    // Without the clamp, a count of -1 would turn into a huge unsigned limit; with it the limit is
    // 0 and the list is emptied.
    list.MaxSize = static_cast<UINT64>(std::max(maxCount, 0));
    // Entries go from the back: 25 items with a limit of 20 lose the last five.
    while (list.Items.size() > list.MaxSize)
        list.Items.pop_back();
    list.SaveContents = save;
}

}  // namespace

void CSettingPageGeneral::Load(const CSetting& setting)
{
    m_initialPath = setting.InitialPath;
    CopyUIFields(setting.UI, m_ui);
    m_openPathes = setting.OpenPathes;
    m_searchTexts = setting.SearchTexts;
    // Filled even when the path is not fixed, so the combo then shows the folder the program would
    // start in.
    m_pathText = StartPathOrEmpty(m_initialPath);
}

void CSettingPageGeneral::Store(CSetting& setting)
{
    setting.InitialPath = m_initialPath;
    CopyUIFields(m_ui, setting.UI);
    setting.OpenPathes = m_openPathes;
    setting.SearchTexts = m_searchTexts;
}

void CSettingPageGeneral::ValidateCtrls()
{
    // Comes first because the limits below read the count it commits.
    m_maxHistory.Commit(false, true);
    // Without a fixed path the shown text is dropped and the stored Path survives.
    if (m_initialPath.Fixed)
        m_initialPath.Path = m_pathText;
    LimitHistory(m_openPathes, m_ui.MaxHistory, m_ui.SaveHistory);
    LimitHistory(m_searchTexts, m_ui.MaxHistory, m_ui.SaveHistory);
}

BOOL CSettingPageGeneral::OnInitDialog()
{
    // A default-constructed setting supplies the folder offered in the list; if it cannot be
    // resolved, the list stays empty.
    const CInitialPathSetting defaults;
    const std::wstring defaultStart = StartPathOrEmpty(defaults);
    if (!defaultStart.empty())
        AppendSharedString(m_pathList, defaultStart);

    m_fixed.Bind(GetDlgItem(IDC_GENERAL_FIXED_PATH), &m_initialPath, FieldAccessor<&CInitialPathSetting::Fixed>());
    m_fixed.m_changed.Add(MakeMemfunListener(this, &CSettingPageGeneral::OnFixedChanged));
    m_fixed.ShowValue();

    // Bound to the page itself, since the text is a page member; it reaches m_initialPath only in
    // ValidateCtrls.
    m_path.Bind(GetDlgItem(IDC_GENERAL_PATH), this, FieldAccessor<&CSettingPageGeneral::m_pathText>(), &m_pathList);
    m_path.ShowValue();

    BindFlagBoxes(m_hWnd, m_contextMenu, kContextMenuIds, kContextMenuMasks, m_ui,
                  FieldAccessor<&CUISetting::ContextMenuFlags>());

    m_maxHistory.Bind(GetDlgItem(IDC_GENERAL_MAX_HISTORY), &m_ui, FieldAccessor<&CUISetting::MaxHistory>());
    m_maxHistory.SetRange(RangeOf<&CUISetting::MaxHistory>());
    FillComboRange(m_maxHistory, 0, kMaxHistoryListLast, 1, 0);
    m_maxHistory.ShowValue();

    m_saveHistory.Bind(GetDlgItem(IDC_GENERAL_SAVE_HISTORY), &m_ui, FieldAccessor<&CUISetting::SaveHistory>());
    m_saveHistory.ShowValue();

    const CNamedValueLists& names = GetNamedValueLists();
    BindNamedList(m_hWnd, IDC_GENERAL_SORT_TYPE, m_sortType, m_ui, IntFieldAccessor<&CUISetting::DefaultSortType>(),
                  names.sortType);
    BindFlagBoxes(m_hWnd, m_sortReset, kSortResetIds, kSortResetMasks, m_ui, FieldAccessor<&CUISetting::UIFlags>());
    BindNamedList(m_hWnd, IDC_GENERAL_CUSTOM_BUTTON, m_customButton, m_ui,
                  IntFieldAccessor<&CUISetting::CustomButtonType>(), names.customButtonType);

    // Needed once here for the loaded state; later changes of the box arrive through
    // OnFixedChanged.
    UpdatePathEnabling();
    return TRUE;
}

void CSettingPageGeneral::UpdatePathEnabling()
{
    const BOOL fixed = m_initialPath.Fixed ? TRUE : FALSE;
    ::EnableWindow(GetDlgItem(IDC_GENERAL_PATH), fixed);
    ::EnableWindow(GetDlgItem(IDC_GENERAL_BROWSE), fixed);
}

LRESULT CSettingPageGeneral::OnBrowse(WORD, WORD, HWND, BOOL&)
{
    CCommandBrowsePath browse(true, &GetMsgSink());
    // The buffer ends at the first NUL anyway.
    browse.m_dlg.SetPath(m_pathText.c_str());
    browse.Exec(true, false);
    // Cancel leaves the text as it was. A chosen folder changes only m_pathText, so the combo has
    // to be told to show it.
    if (browse.m_result == IDOK) {
        m_pathText = browse.m_dlg.GetPath();
        m_path.ShowValue();
    }
    return 0;
}

LRESULT CSettingPageGeneral::OnClearHistory(WORD, WORD, HWND, BOOL&)
{
    if (GetMsgSink().ShowString(IDS_PATH_HISTORY_ERASED_NOW, MB_OKCANCEL) != IDOK)
        return 0;
    // The page's own copies must be emptied as well, or a later Store would write the old entries
    // back.
    m_openPathes.Items.clear();
    m_searchTexts.Items.clear();
    CSetting& current = GetCurrentSetting();
    current.OpenPathes.Items.clear();
    current.SearchTexts.Items.clear();
    GetNaviHistory().Clear();
    return 0;
}

}  // namespace fvt
