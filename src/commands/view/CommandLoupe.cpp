/*
 * Shows, hides, scales and resizes the loupe by changing the current loupe settings. The in and
 * out steps work out a neighbouring table value and hand it to the plain rate or size command, so
 * both routes store the value and show the popup in one place. Menu marks follow the loupe the
 * view draws, while the commands start from the settings. A run without doIt changes nothing, yet
 * a step past the end of its table is refused even then.
 */
#include "commands/view/CommandLoupe.h"

#include "app/DialogRunners.h"
#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ParameterDialog.h"
#include "commands/table/SlotFactory.h"
#include "render/renderers/LoupeRenderer.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "view/ActionSetting.h"
#include "view/MainView.h"
#include "view/RateTables.h"

namespace fvt {

namespace {


void FireLoupeChanged()
{
    if (CSettingManager* manager = CSettingManager::Get())
        manager->FireLoupeChanged(nullptr);
}

// Replaces the loupe settings and tells the loupe's listeners.
void SetLoupe(const CLoupeSetting& loupe)
{
    GetCurrentSetting().Loupe = loupe;
    FireLoupeChanged();
}

// Without a command view the text is dropped, but the settings change stands: callers make it
// while building the text.
void ShowPopup(const std::wstring& text)
{
    if (const CMainView* view = FindCommandView())
        view->ShowInstantMsg(text, CScene::kPopupNoticeType);
}

// The loupe the view draws: its renderer's copy, else the settings.
const CLoupeSetting& GetShownLoupe()
{
    const CMainView* view = FindCommandView();
    const CLoupeRenderer* renderer = view ? view->GetLoupeRenderer() : nullptr;
    // The reference points into the renderer or the settings, so callers read it at once and do
    // not keep it.
    return renderer ? renderer->GetSetting() : GetCurrentSetting().Loupe;
}

// Marks by exact equality, so a value between two steps leaves the whole range unmarked. The menu
// ids must run in the order of the steps, as entry i belongs to firstId + i.
template <class T>
void UpdateStepMarks(WTL::CUpdateUIBase& ui, UINT firstId, const std::vector<T>& steps, T value)
{
    for (size_t i = 0; i < steps.size(); ++i)
        ui.UISetRadio(static_cast<int>(firstId + i), steps[i] == value);
}

}  // namespace

void CCommandLoupe::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const bool dialog = m_mode == LoupeCommand::WithDialog || (m_mode == LoupeCommand::Toggle && GetCommandOrigin() == MK_RBUTTON);
    CLoupeSetting& loupe = GetCurrentSetting().Loupe;
    const bool shown = (loupe.Flags & LoupeFlags::Show) != 0;
    // A run with the dialog never hides the loupe: if it is shown already nothing flips, and if it
    // is hidden the bit is set and the listeners told before the dialog opens.
    const bool show = dialog || !shown;
    if (show != shown) {
        loupe.Flags ^= LoupeFlags::Show;
        FireLoupeChanged();
    }
    if (dialog)
        RunDialog();
}

void CCommandLoupe::RunDialog()
{
    // Taken after the Show bit was set, so cancelling leaves a loupe visible that was hidden
    // before the command. The dialog edits record, which keeps backup intact for the way back.
    const CLoupeSetting backup = GetCurrentSetting().Loupe;
    CLoupeSetting record = backup;
    if (RunParameterDialog(GetDialogRunners().loupe, record, &SetLoupe) != IDOK)
        SetLoupe(backup);
}

void CCommandLoupe::UpdateUI(WTL::CUpdateUIBase& ui)
{
    ui.UISetCheck(ID_SHOW_LOUPE, (GetShownLoupe().Flags & LoupeFlags::Show) != 0);
}

void CCommandLoupeRate::ExecImpl(bool doIt)
{
    if (doIt)
        ShowPopup(SetLoupeRate(GetCurrentSetting().Loupe, m_rate));
}

std::shared_ptr<::CCommand> CCommandLoupeRate::Create(::CMsg* msg, UINT id)
{
    const std::vector<double>& steps = InitLoupeRateTable();
    // The range check runs before the table is indexed; ID_LOUPE_RATE_1_10 + 3 gives steps[3].
    return std::make_shared<CCommandLoupeRate>(msg, steps[GetRangeIndex(id, ID_LOUPE_RATE_1_10, steps.size())]);
}

void CCommandLoupeRate::UpdateUI(WTL::CUpdateUIBase& ui)
{
    UpdateStepMarks(ui, ID_LOUPE_RATE_1_10, InitLoupeRateTable(), GetShownLoupe().Rate);
}

void CCommandLoupeRateInOut::ExecImpl(bool doIt)
{
    // Stepped before doIt is looked at, so that the probe meets the limit too.
    const double rate = StepRateTable(InitLoupeRateTable(), GetCurrentSetting().Loupe.Rate, m_out ? -1 : 1);
    CCommandLoupeRate(m_msg, rate).ExecImpl(doIt);
}

void CCommandLoupeSize::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    const CMainView* view = FindCommandView();
    // The DPI falls back to the system default without a view, so the width can still be set then.
    ShowPopup(SetLoupeWidth(GetCurrentSetting().Loupe, m_size, view ? view->GetDpi() : USER_DEFAULT_SCREEN_DPI));
}

std::shared_ptr<::CCommand> CCommandLoupeSize::Create(::CMsg* msg, UINT id)
{
    const std::vector<int>& steps = InitLoupeSizeTable();
    return std::make_shared<CCommandLoupeSize>(msg, steps[GetRangeIndex(id, ID_LOUPE_SIZE_100, steps.size())]);
}

void CCommandLoupeSize::UpdateUI(WTL::CUpdateUIBase& ui)
{
    // The cast from LONG to int lets the template deduce one T from the table and the value.
    UpdateStepMarks(ui, ID_LOUPE_SIZE_100, InitLoupeSizeTable(), static_cast<int>(GetShownLoupe().Size.cx));
}

void CCommandLoupeSizeInOut::ExecImpl(bool doIt)
{
    const int width =
        StepRateTable(InitLoupeSizeTable(), static_cast<int>(GetCurrentSetting().Loupe.Size.cx), m_out ? -1 : 1);
    CCommandLoupeSize(m_msg, width).ExecImpl(doIt);
}

void RegisterCommandLoupe(CCommandRegistry& registry)
{
    registry.Slot(kShowLoupeSlot, ID_SHOW_LOUPE, &MakeSlotCommand<CCommandLoupe, LoupeCommand::Toggle>, &CCommandLoupe::UpdateUI);
    registry.Slot(kLoupeSettingsSlot, 0, &MakeSlotCommand<CCommandLoupe, LoupeCommand::WithDialog>);
    registry.Slot(kLoupeRateInSlot, ID_LOUPE_RATE_IN, &MakeSlotCommand<CCommandLoupeRateInOut, ZoomStep::In>);
    registry.Slot(kLoupeRateOutSlot, ID_LOUPE_RATE_OUT, &MakeSlotCommand<CCommandLoupeRateInOut, ZoomStep::Out>);
    registry.Slot(kLoupeSizeInSlot, ID_LOUPE_SIZE_IN, &MakeSlotCommand<CCommandLoupeSizeInOut, ZoomStep::In>);
    registry.Slot(kLoupeSizeOutSlot, ID_LOUPE_SIZE_OUT, &MakeSlotCommand<CCommandLoupeSizeInOut, ZoomStep::Out>);
    registry.Range(ID_LOUPE_RATE_1_10, ID_LOUPE_RATE_10_1, &CCommandLoupeRate::Create, &CCommandLoupeRate::UpdateUI);
    registry.Range(ID_LOUPE_SIZE_100, ID_LOUPE_SIZE_900, &CCommandLoupeSize::Create, &CCommandLoupeSize::UpdateUI);
}

}  // namespace fvt
