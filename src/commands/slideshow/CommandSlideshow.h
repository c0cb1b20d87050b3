#pragma once

#include "commands/table/ProgramCommand.h"
#include "resources/CommandIds.h"
#include "settings/MotionSetting.h"

#include <windows.h>

#include <memory>

class CMsg;

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

class CSlideshow;

// Starts a stopped slideshow and stops a running one.
class CCommandPlay : public CCommand
{
public:
    using CCommand::CCommand;
    void ExecImpl(bool doIt) override;
    // ID_PLAY marked while playing, ID_STOP while stopped.
    static void UpdateUI(WTL::CUpdateUIBase& ui);
};

// Stops the slideshow and forgets the auto-scroll's plan; IDS_ALREADY_STOPPED
// while stopped.
class CCommandStop : public CCommand
{
public:
    using CCommand::CCommand;
    void ExecImpl(bool doIt) override;
};

// Switches looping at the end of the list; on turns auto-skip off.
class CCommandLoop : public CCommand
{
public:
    using CCommand::CCommand;
    void ExecImpl(bool doIt) override;
    // ID_LOOP checked while looping, ID_AUTO_SKIP while skipping to the next
    // folder.
    static void UpdateUI(WTL::CUpdateUIBase& ui);
};

// Switches skipping to the next folder at the end; on turns looping off.
class CCommandAutoSkip : public CCommand
{
public:
    using CCommand::CCommand;
    void ExecImpl(bool doIt) override;
};

// Sets the slideshow period of one menu entry.
class CCommandSlideshowTime : public CCommand
{
public:
    static constexpr UINT kFirstId = ID_SLIDESHOW_TIME_0;
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    void ExecImpl(bool doIt) override;
    // The entry whose period is the panel's marked, none for another period.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    DWORD m_value = 0;

    using CCommand::CCommand;
};

// Sets the duration of the page transition.
class CCommandTransitionTime : public CCommand
{
public:
    static constexpr UINT kFirstId = ID_TRANSITION_TIME_100;
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    void ExecImpl(bool doIt) override;
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    DWORD m_value = 0;

    using CCommand::CCommand;
};

// Sets the kind of the page transition; the wipe chosen with the right
// button also opens its parameters with a live preview.
class CCommandTransition : public CCommand
{
public:
    static constexpr UINT kFirstId = ID_TRANSITION_NONE;
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    void ExecImpl(bool doIt) override;
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    TransitionType m_kind = TransitionType::None;
    bool m_rightButton = false;

    using CCommand::CCommand;

private:
    void EditWipe(TransitionType previous);
};

// The slideshow of the published frame; IDS_INTERNAL_ERROR when there is
// none.
CSlideshow& GetCommandSlideshow();

std::shared_ptr<::CCommand> MakeCommandPlay(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandStop(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandLoop(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandAutoSkip(::CMsg* msg);

}  // namespace fvt
