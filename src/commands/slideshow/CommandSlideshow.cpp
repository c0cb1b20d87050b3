/*
 * Carries out the slideshow and page transition commands and marks their menu entries. Play, stop,
 * loop, auto-skip and the period act on the slideshow of the published frame, while the
 * transition's kind, duration and wipe parameters go into the current setting's Motion record. For
 * the ranges of menu entries, the id picks a value from a table when the command is created, and
 * UpdateUI compares the live value with the same table. Commands that need the slideshow throw
 * without one; the UI updates accept its absence.
 */
#include "commands/slideshow/CommandSlideshow.h"

#include "app/CommandRouter.h"
#include "app/DialogRunners.h"
#include "app/FrameCommandHost.h"
#include "app/Slideshow.h"
#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/ParameterDialog.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "resources/CommandIds.h"
#include "resources/strings/commands.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "view/MainView.h"

#include <array>

namespace fvt {

namespace {

// The position in a table is the menu id minus the first id of its range, so the order and the
// length have to follow the command ids.
constexpr std::array<DWORD, 9> kSlideshowTimes = {0, 500, 1000, 2000, 3000, 5000, 10000, 60000, 300000};
constexpr std::array<DWORD, 14> kTransitionTimes = {100, 200, 300, 400, 500, 600, 700,
                                                     800, 900, 1000, 2000, 3000, 4000, 5000};
// The kinds in menu id order.
constexpr std::array<TransitionType, 9> kTransitions = {
    TransitionType::None,       TransitionType::Random, TransitionType::Overlap,
    TransitionType::Fade,       TransitionType::CustomFade, TransitionType::Scroll,
    TransitionType::Wipe,       TransitionType::MonoFade, TransitionType::RippleFade};

template <size_t N, class T>
const T& EntryOf(const std::array<T, N>& table, UINT firstId, UINT id)
{
    // The first test keeps the unsigned subtraction from wrapping. For example,
    // ID_SLIDESHOW_TIME_0 + 3 picks the fourth period, 2000.
    if (id < firstId || id - firstId >= N)
        ThrowInternalError(L"command id out of its range");
    return table[id - firstId];
}

template <class TCommand, size_t N>
std::shared_ptr<::CCommand> MakeTimeCommand(::CMsg* msg, const std::array<DWORD, N>& table, UINT id)
{
    // The value is looked up at creation, so an id outside the table throws here and not when the
    // command runs.
    auto command = std::make_shared<TCommand>(msg);
    command->m_value = EntryOf(table, TCommand::kFirstId, id);
    return command;
}

// The radio mark on the entry of the time, none when no entry has it.
template <size_t N>
void MarkTime(WTL::CUpdateUIBase& ui, UINT firstId, const std::array<DWORD, N>& table, const DWORD* time)
{
    // Each entry is set or cleared, which removes the mark of the previous time; a null time
    // clears them all.
    for (size_t i = 0; i < N; ++i)
        ui.UISetRadio(static_cast<int>(firstId + i), time && *time == table[i]);
}

// The slideshow of the published frame, or null (no frame, or the idle pass
// of a frame whose play panel is gone).
CSlideshow* FindSlideshow()
{
    const IFrameCommandHost* frame = IFrameCommandHost::Instance;
    return frame ? frame->GetSlideshow() : nullptr;
}

}  // namespace

CSlideshow& GetCommandSlideshow()
{
    CSlideshow* slideshow = FindSlideshow();
    if (!slideshow)
        ThrowInternalError(L"no slideshow");
    return *slideshow;
}

void CCommandPlay::ExecImpl(bool doIt)
{
    // With doIt false the slideshow is not looked up, so such a run passes even when there is
    // none.
    if (!doIt)
        return;
    CSlideshow& slideshow = GetCommandSlideshow();
    slideshow.SetPlaying(!slideshow.IsPlaying());
}

void CCommandPlay::UpdateUI(WTL::CUpdateUIBase& ui)
{
    // A missing slideshow counts as stopped, so ID_STOP gets the mark.
    const CSlideshow* slideshow = FindSlideshow();
    const bool playing = slideshow && slideshow->IsPlaying();
    ui.UISetRadio(ID_PLAY, playing);
    ui.UISetRadio(ID_STOP, !playing);
}

void CCommandStop::ExecImpl(bool doIt)
{
    // These checks come before the doIt test, so a run that is not to act still reports a
    // slideshow that is missing or already stopped.
    CSlideshow& slideshow = GetCommandSlideshow();
    if (!slideshow.IsPlaying())
        throw my::CException(IDS_ALREADY_STOPPED);
    if (!doIt)
        return;
    slideshow.SetPlaying(false);
    // The next start plans the current image's scroll afresh.
    if (IAutoScrollStep* autoScroll = FindAutoScroll())
        autoScroll->ResetAutoScroll();
}

void CCommandLoop::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    CSlideshow& slideshow = GetCommandSlideshow();
    slideshow.SetLoop(!slideshow.GetPlay().Loop);
    // The look-ahead of the loads depends on the loop.
    if (CMainView* view = FindCommandView())
        view->ScheduleLoads();
}

void CCommandLoop::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const CSlideshow* slideshow = FindSlideshow();
    // 2 stands for auto-skip, 1 for looping and 0 for neither. Auto-skip is tested first, so at
    // most one of the two items is checked even if both settings are on.
    int state = 0;
    if (slideshow)
        state = slideshow->GetPlay().AutoSkip ? 2 : (slideshow->GetPlay().Loop ? 1 : 0);
    ui.UISetCheck(ID_LOOP, state == 1);
    ui.UISetCheck(ID_AUTO_SKIP, state == 2);
}

void CCommandAutoSkip::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    CSlideshow& slideshow = GetCommandSlideshow();
    slideshow.SetAutoSkip(!slideshow.GetPlay().AutoSkip);
}

std::shared_ptr<::CCommand> CCommandSlideshowTime::Create(::CMsg* msg, UINT id)
{
    return MakeTimeCommand<CCommandSlideshowTime>(msg, kSlideshowTimes, id);
}

void CCommandSlideshowTime::ExecImpl(bool doIt)
{
    if (doIt)
        GetCommandSlideshow().SetPeriod(m_value);
}

void CCommandSlideshowTime::UpdateUI(WTL::CUpdateUIBase& ui)
{
    const CSlideshow* slideshow = FindSlideshow();
    MarkTime(ui, kFirstId, kSlideshowTimes, slideshow ? &slideshow->GetPlay().SlideshowTime : nullptr);
}

std::shared_ptr<::CCommand> CCommandTransitionTime::Create(::CMsg* msg, UINT id)
{
    return MakeTimeCommand<CCommandTransitionTime>(msg, kTransitionTimes, id);
}

void CCommandTransitionTime::ExecImpl(bool doIt)
{
    // The next page action reads it; nobody else is told.
    if (doIt)
        GetCurrentSetting().Motion.PagePeriod = m_value;
}

void CCommandTransitionTime::UpdateUI(WTL::CUpdateUIBase& ui)
{
    // The setting is read only if there is one; otherwise the null clears the marks.
    MarkTime(ui, kFirstId, kTransitionTimes, HasCurrentSetting() ? &GetCurrentSetting().Motion.PagePeriod : nullptr);
}

std::shared_ptr<::CCommand> CCommandTransition::Create(::CMsg* msg, UINT id)
{
    auto command = std::make_shared<CCommandTransition>(msg);
    command->m_kind = EntryOf(kTransitions, kFirstId, id);
    // Taken now: the origin is valid only while the invoking message is handled.
    command->m_rightButton = GetCommandOrigin() == MK_RBUTTON;
    return command;
}

void CCommandTransition::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    CMotionSetting& motion = GetCurrentSetting().Motion;
    // Kept before the overwrite so that leaving the wipe dialog without OK can bring the old kind
    // back.
    const TransitionType previous = motion.Transition;
    motion.Transition = m_kind;
    if (m_rightButton && m_kind == TransitionType::Wipe)
        EditWipe(previous);
}

// Runs the wipe dialog on a copy while its callback writes changes into the live setting. On IDOK
// nothing more is stored here: the setting keeps what the callback last wrote.
void CCommandTransition::EditWipe(TransitionType previous)
{
    CSetting& setting = GetCurrentSetting();
    const CWipeSetting before = setting.Motion.Wipe;
    CWipeSetting edited = before;
    const INT_PTR result = RunParameterDialog(GetDialogRunners().wipe, edited, [&setting](const CWipeSetting& wipe) {
        // The preview: the next page action already shows the change.
        setting.Motion.Wipe = wipe;
    });
    if (result == IDOK)
        return;
    // The kind goes back together with the parameters, so cancelling also undoes the menu choice
    // that opened the dialog.
    setting.Motion.Transition = previous;
    setting.Motion.Wipe = before;
    // A dialog that could not be made ends silently, as a cancel does.
    if (result == -1)
        ::SetLastError(ERROR_OUTOFMEMORY);
}

void CCommandTransition::UpdateUI(WTL::CUpdateUIBase& ui)
{
    // Without a setting the items keep their present state.
    if (!HasCurrentSetting())
        return;
    const TransitionType current = GetCurrentSetting().Motion.Transition;
    for (size_t i = 0; i < kTransitions.size(); ++i) {
        const int id = static_cast<int>(kFirstId + i);
        ui.UIEnable(id, TRUE);
        ui.UISetRadio(id, current == kTransitions[i]);
    }
}

std::shared_ptr<::CCommand> MakeCommandPlay(::CMsg* msg)
{
    return std::make_shared<CCommandPlay>(msg);
}

std::shared_ptr<::CCommand> MakeCommandStop(::CMsg* msg)
{
    return std::make_shared<CCommandStop>(msg);
}

std::shared_ptr<::CCommand> MakeCommandLoop(::CMsg* msg)
{
    return std::make_shared<CCommandLoop>(msg);
}

std::shared_ptr<::CCommand> MakeCommandAutoSkip(::CMsg* msg)
{
    return std::make_shared<CCommandAutoSkip>(msg);
}

void RegisterCommandSlideshow(CCommandRegistry& registry)
{
    registry.Slot(kPlaySlot, ID_PLAY, &MakeCommandPlay, &CCommandPlay::UpdateUI);
    // Registered without an update function because CCommandPlay::UpdateUI marks ID_STOP too; in
    // the same way CCommandLoop::UpdateUI checks ID_AUTO_SKIP.
    registry.Slot(kStopSlot, ID_STOP, &MakeCommandStop);
    registry.Slot(kLoopSlot, ID_LOOP, &MakeCommandLoop, &CCommandLoop::UpdateUI);
    registry.Slot(kAutoSkipSlot, ID_AUTO_SKIP, &MakeCommandAutoSkip);
    // The last id of a range must belong to the last entry of its table: a longer range would make
    // EntryOf throw, a shorter one would leave entries unreachable through it.
    registry.Range(ID_SLIDESHOW_TIME_0, ID_SLIDESHOW_TIME_300000, &CCommandSlideshowTime::Create, &CCommandSlideshowTime::UpdateUI);
    registry.Range(ID_TRANSITION_TIME_100, ID_TRANSITION_TIME_5000, &CCommandTransitionTime::Create, &CCommandTransitionTime::UpdateUI);
    registry.Range(ID_TRANSITION_NONE, ID_TRANSITION_RIPPLE_FADE, &CCommandTransition::Create, &CCommandTransition::UpdateUI);
}

}  // namespace fvt
