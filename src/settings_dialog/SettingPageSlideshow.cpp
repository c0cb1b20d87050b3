/*
 * Edits a full copy of the Play section, m_play, through bound controls and through command
 * objects that reach it by IScrollDirsPage. Load fills the copy, OnInitDialog binds the controls
 * to it, and Store writes it back whole. The number boxes are driven by one table, kTimeRows, and
 * the add buttons by another, kAddDirs, both matched to their controls by position. The speed type
 * decides which of the scroll time and scroll speed boxes is enabled.
 */
#include "settings_dialog/SettingPageSlideshow.h"

#include "settings/NamedValueLists.h"
#include "settings/Setting.h"
#include "settings_dialog/NumberLists.h"
#include "settings_dialog/PageCombos.h"
#include "uikit/messages/ProgramMsg.h"

#include <string>

namespace fvt {

namespace {

// The directions of the buttons from IDC_SLIDESHOW_ADD_FORWARD on.
const DWORD kAddDirs[CSettingPageSlideshow::kAddCount] = {
    ScrollDir::F,
    ScrollDir::B,
    ScrollDir::U,
    ScrollDir::D,
    ScrollDir::F | ScrollDir::U,
    ScrollDir::F | ScrollDir::D,
    ScrollDir::B | ScrollDir::U,
    ScrollDir::B | ScrollDir::D,
};

const wchar_t* const kPresets[] = {L"",      L"D|F",       L"D|F|U",  L"D|F|U|B",   L"F|D",
                                   L"F|D|B", L"F|D|B|U",   L"FD",     L"FD|BU",     L"D|FU|D",
                                   L"D|FU|D|BU", L"F|BD|F", L"F|BD|F|BU"};

// What BindTimes needs to set up one number box: its control, the field behind it, the allowed
// range and the list to offer.
struct CTimeRow
{
    int id;
    CSettingAccessor<CPlaySetting, DWORD> accessor;
    // Auto-scroll divides by the run time and the speed, so neither may be 0.
    CSettingRange<DWORD> range;
    void (*fill)(HWND combo);
};

// The row of the field Member, with the range its record declares.
template <auto Member>
constexpr CTimeRow TimeRow(int id, void (*fill)(HWND combo))
{
    // Accessor and range come from the same Member, so a row cannot pair a field with the limits
    // of another.
    return {id, FieldAccessor<Member>(), RangeOf<Member>(), fill};
}

// Row i belongs to m_times[i], and the constructor sizes m_times from this table, so a new row
// brings its own combo.
const CTimeRow kTimeRows[] = {
    TimeRow<&CPlaySetting::AutoScrollTime>(IDC_SLIDESHOW_SCROLL_TIME, &FillPeriodCombo),
    TimeRow<&CPlaySetting::AutoScrollSpeed>(IDC_SLIDESHOW_SCROLL_SPEED, &FillAutoScrollSpeedCombo),
    TimeRow<&CPlaySetting::AutoScrollStartTime>(IDC_SLIDESHOW_START_TIME, &FillPeriodCombo),
    TimeRow<&CPlaySetting::AutoScrollTurnTime>(IDC_SLIDESHOW_TURN_TIME, &FillPeriodCombo),
    TimeRow<&CPlaySetting::AutoScrollEndTime>(IDC_SLIDESHOW_END_TIME, &FillPeriodCombo),
};

// Reading returns the stored text, but writing goes through SetAutoScrollDirs instead of assigning
// the string directly.
constexpr CSettingAccessor<CPlaySetting, std::wstring> kDirsText{
    [](const CPlaySetting& play) { return play.AutoScrollDirsString; },
    [](CPlaySetting& play, std::wstring text) { play.SetAutoScrollDirs(text); }};

}  // namespace

CSettingPageSlideshow::CSettingPageSlideshow()
    : m_times(std::size(kTimeRows)),
      m_delete(std::make_shared<CCommandAutoScrollDirsDelete>(&GetMsgSink(), *this)),
      m_clear(std::make_shared<CCommandAutoScrollDirsClear>(&GetMsgSink(), *this))
{
    // Button i, the direction kAddDirs[i] and the command m_add[i] share one index.
    for (int i = 0; i < kAddCount; ++i)
        m_add[i] = std::make_shared<CCommandAutoScrollDirsAdd>(&GetMsgSink(), *this, kAddDirs[i]);
}

void CSettingPageSlideshow::ValidateCtrls()
{
    // The check knows only the text. Its error is rebuilt as a CCtrlException that also carries
    // the window of the direction box, so the catcher can tell which control is meant.
    try {
        CPlaySetting::CheckScrollDirs(m_play.AutoScrollDirsString);
    } catch (const my::CException& error) {
        my::CCtrlException named(error);
        named.m_ctrl = GetDlgItem(IDC_SLIDESHOW_DIRS);
        throw named;
    }
}

void CSettingPageSlideshow::Load(const CSetting& setting)
{
    m_play = setting.Play;
}

void CSettingPageSlideshow::Store(CSetting& setting)
{
    // The whole section is replaced, so a change made to setting.Play between Load and Store by
    // anything else would be overwritten.
    setting.Play = m_play;
}

BOOL CSettingPageSlideshow::OnInitDialog()
{
    for (const wchar_t* preset : kPresets)
        AppendSharedString(m_presets, preset);
    m_dirs.Bind(GetDlgItem(IDC_SLIDESHOW_DIRS), &m_play, kDirsText, &m_presets);
    m_dirs.ShowValue();
    m_loopOnMovie.m_mask = AutoScrollFlags::LoopOnMovie;
    m_loopOnMovie.Bind(GetDlgItem(IDC_SLIDESHOW_LOOP_ON_MOVIE), &m_play,
                       FieldAccessor<&CPlaySetting::AutoScrollFlags>());
    m_loopOnMovie.ShowValue();
    m_speedType.Bind(GetDlgItem(IDC_SLIDESHOW_SPEED_TYPE), &m_play,
                     MethodAccessor<CPlaySetting, DWORD, &CPlaySetting::GetAutoScrollMode,
                                    &CPlaySetting::SetAutoScrollMode>(),
                     &GetNamedValueLists().autoScrollSpeedType);
    m_speedType.AddNames();
    // The listener follows later changes of the speed type; the first state of the two boxes is
    // set by the UpdateEnabling call below.
    m_speedType.m_changed.Add(MakeMemfunListener(this, &CSettingPageSlideshow::OnSpeedTypeChanged));
    m_speedType.ShowValue();
    BindTimes();
    UpdateEnabling();
    return TRUE;
}

void CSettingPageSlideshow::BindTimes()
{
    for (size_t i = 0; i < std::size(kTimeRows); ++i) {
        const CTimeRow& row = kTimeRows[i];
        BindNumberCombo(m_times[i], GetDlgItem(row.id), &m_play, row.accessor, row.range, row.fill);
    }
}

void CSettingPageSlideshow::UpdateEnabling()
{
    // The mode is read from m_play, not from the combo, so the record must already hold the new
    // mode when the change listener runs. Of the modes that pass the check, UseAutoScrollTime
    // enables only the time box, UseAutoScrollSpeed only the speed box, and another one disables
    // both.
    const DWORD mode = m_play.GetAutoScrollMode();
    if (mode > AutoScrollFlags::UseAutoScrollSpeed)
        return;
    ::EnableWindow(GetDlgItem(IDC_SLIDESHOW_SCROLL_TIME), mode == AutoScrollFlags::UseAutoScrollTime);
    ::EnableWindow(GetDlgItem(IDC_SLIDESHOW_SCROLL_SPEED), mode == AutoScrollFlags::UseAutoScrollSpeed);
}

void CSettingPageSlideshow::OnSpeedTypeChanged(void*, void*)
{
    UpdateEnabling();
}

LRESULT CSettingPageSlideshow::OnCommandButton(WORD, WORD id, HWND, BOOL&)
{
    // The message map sends only the delete, clear and eight add ids here, so the index in the
    // last branch stays within 0 to 7. IDC_SLIDESHOW_ADD_FORWARD + 4, for example, runs m_add[4],
    // which adds F with U.
    CCommand* command = nullptr;
    if (id == IDC_SLIDESHOW_DELETE)
        command = m_delete.get();
    else if (id == IDC_SLIDESHOW_CLEAR)
        command = m_clear.get();
    else
        command = m_add[id - IDC_SLIDESHOW_ADD_FORWARD].get();
    command->Exec(true, false);
    return 0;
}

}  // namespace fvt
