/*
 * Connects the controls of a search condition dialog to m_condition through accessors, each a
 * getter and a setter lambda. OnInitDialog binds and shows the controls; from then on a changed
 * pattern reaches UpdateErrorText, which takes the error from the condition itself.
 */
#include "settings_dialog/SearchTextDlg.h"

#include "uikit/windows/WindowUtil.h"

namespace fvt {

namespace {

constexpr CSettingAccessor<CSearchText, std::wstring> kName{
    [](const CSearchText& condition) { return condition.GetName(); },
    [](CSearchText& condition, std::wstring name) { condition.SetName(std::move(name)); }};

constexpr CSettingAccessor<CSearchText, std::wstring> kPattern{
    [](const CSearchText& condition) { return condition.GetPattern(); },
    [](CSearchText& condition, std::wstring pattern) { condition.SetPattern(std::move(pattern)); }};

constexpr CSettingAccessor<CSearchText, DWORD> kFlags{
    [](const CSearchText& condition) { return condition.GetFlags(); },
    [](CSearchText& condition, DWORD flags) { condition.SetFlags(flags); }};

}  // namespace

LRESULT CSearchTextDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    m_names.Add(m_condition.GetName());
    m_patterns.Add(m_condition.GetPattern());
    m_nameCombo.Bind(GetDlgItem(IDC_CONDITION_NAME), &m_condition, kName, &m_names);
    m_nameCombo.ShowValue();
    // kFlags carries the whole flag word, so the mask narrows the button to the NOT bit; it is set
    // before the button is bound and shown.
    m_not.m_mask = SearchTextFlags::NOT;
    m_not.Bind(GetDlgItem(IDC_CONDITION_NOT), &m_condition, kFlags);
    m_not.ShowValue();
    m_patternCombo.Bind(GetDlgItem(IDC_CONDITION_PATTERN), &m_condition, kPattern, &m_patterns);
    m_patternCombo.m_changed.Add(MakeMemfunListener(this, &CSearchTextDlg::OnPatternChanged));
    m_patternCombo.ShowValue();
    // The listener hears only later changes, so a condition that arrives with a bad pattern needs
    // this call to show its error.
    UpdateErrorText();
    return TRUE;
}

void CSearchTextDlg::UpdateErrorText()
{
    const CSimpleErr& err = m_condition.GetErr();
    // An m_id of 0 means no error; the empty string then wipes the text of an earlier one.
    SetWindowTextString(GetDlgItem(IDC_CONDITION_ERROR), err.m_id != 0 ? err.m_text : std::wstring());
}

}  // namespace fvt
