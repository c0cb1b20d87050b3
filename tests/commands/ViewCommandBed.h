#pragma once

#include "support/ScriptedMsg.h"
#include "TestFrame.h"
#include "ViewBed.h"

#include "app/DialogRunners.h"
#include "app/FrameIdleUpdate.h"
#include "atl/AtlUpdateUI.h"
#include "commands/table/CommandTable.h"
#include "render/dx/DxInit.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace commands_test {

// Replaces one runner of the program's dialog-runner table for its life.
template <class TRunner, TRunner fvt::CDialogRunners::*Member>
class CDialogRunnerScope
{
public:
    explicit CDialogRunnerScope(TRunner runner)
        : m_saved(std::exchange(fvt::GetDialogRunners().*Member, std::move(runner)))
    {
    }
    ~CDialogRunnerScope() { fvt::GetDialogRunners().*Member = std::move(m_saved); }
    CDialogRunnerScope(const CDialogRunnerScope&) = delete;
    CDialogRunnerScope& operator=(const CDialogRunnerScope&) = delete;

private:
    TRunner m_saved;
};

// The frame's UI states, for the idle pass's updates.
class CFrameUI : public WTL::CUpdateUIBase
{
public:
    CFrameUI() : CUpdateUIBase(fvt::GetMainFrameUIMap()) {}

    bool IsMarked(UINT id) const
    {
        return (UIGetState(static_cast<int>(id)) & (WTL::UPDUI_RADIO | WTL::UPDUI_CHECKED)) != 0;
    }
    // The ids of first to last that carry a mark.
    std::vector<UINT> Marked(UINT first, UINT last) const
    {
        std::vector<UINT> marked;
        for (UINT id = first; id <= last; ++id) {
            if (IsMarked(id))
                marked.push_back(id);
        }
        return marked;
    }
};

// Puts a sink in place of the program's message sink for its life.
class CMsgSinkScope
{
public:
    explicit CMsgSinkScope(::CMsg& sink);
    ~CMsgSinkScope();
    CMsgSinkScope(const CMsgSinkScope&) = delete;
    CMsgSinkScope& operator=(const CMsgSinkScope&) = delete;

private:
    ::CMsg* m_previous;
};

// A real main view (320 x 240, transition None) run by the program's
// command table, in a frame the commands reach, over a folder of pictures
// of given sizes; the program's message sink is scripted. The view ticks
// only when the test says so.
class CViewCommandBed
{
public:
    // One "imgNN.png" per size, in that order.
    explicit CViewCommandBed(const std::vector<SIZE>& sizes);
    ~CViewCommandBed();
    CViewCommandBed(const CViewCommandBed&) = delete;
    CViewCommandBed& operator=(const CViewCommandBed&) = delete;

    fvt::CMainView& View() { return m_bed->m_view; }
    const fvt::CLayout& Layout() { return *View().GetLayout(); }
    // Sends a WM_COMMAND id the way the frame does, then runs the view's
    // ticks until it is idle.
    void Run(UINT id);
    // Runs an action to its end.
    void RunAction(const fvt::CActionPtr& action);
    bool Settle() { return m_bed->Settle(); }
    // Whether the id's item would be enabled.
    bool Probe(UINT id) { return m_table.Probe(id); }
    // The text the view's popup shows last.
    const std::wstring& PopupText() { return View().GetInstantMsg().GetText(); }

    CSetting m_setting;
    CCurrentSettingScope m_settingScope{m_setting};
    fvt::CSettingManager m_manager;
    dx::CInit m_init{dx::INIT_D3D9};
    fvt_test::CScriptedMsg m_msg;
    // Before the table, whose commands keep the sink they are built with.
    CMsgSinkScope m_sinkScope{m_msg};
    fvt_test::CTempDir m_dir;
    CCommandTable m_table;
    std::unique_ptr<view_test::CViewBed> m_bed;
    std::optional<CTestFrame> m_frame;
};

}  // namespace commands_test
