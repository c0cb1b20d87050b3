#pragma once

#include "commands/table/ProgramCommand.h"
#include "commands/view/ZoomStep.h"

#include <memory>

namespace WTL {
class CUpdateUIBase;
}

namespace fvt {

// What the loupe command does: shows or hides the loupe, or shows it with
// its dialog.
enum class LoupeCommand { Toggle = 0, WithDialog = 2 };

// Shows or hides the loupe (Toggle), or shows it and opens its dialog
// (WithDialog, and Toggle chosen with the right button). The dialog previews
// every change; when it is cancelled or missing the loupe settings return
// to what they were when it opened.
class CCommandLoupe : public CCommand
{
public:
    CCommandLoupe(::CMsg* msg, LoupeCommand mode) : CCommand(msg), m_mode(mode) {}
    void ExecImpl(bool doIt) override;

    // The check mark of ID_SHOW_LOUPE while the view's loupe is shown.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    LoupeCommand m_mode;

private:
    void RunDialog();
};

// Shows the loupe at a rate and the rate in the view's popup.
class CCommandLoupeRate : public CMainViewCommand
{
public:
    CCommandLoupeRate(::CMsg* msg, double rate) : CMainViewCommand(msg), m_rate(rate) {}
    void ExecImpl(bool doIt) override;

    // ID_LOUPE_RATE_1_10 to ID_LOUPE_RATE_10_1: the loupe rate step
    // id - ID_LOUPE_RATE_1_10.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    // The radio mark at the step the view's loupe rate equals.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    double m_rate;
};

// The next larger or (m_out) smaller loupe rate step; IDS_MAXIMIZE_AT_LIMIT or
// IDS_MINIMIZE_AT_LIMIT at the ends of the steps.
class CCommandLoupeRateInOut : public CMainViewCommand
{
public:
    CCommandLoupeRateInOut(::CMsg* msg, ZoomStep step) : CMainViewCommand(msg), m_out(step == ZoomStep::Out) {}
    void ExecImpl(bool doIt) override;

    bool m_out;
};

// Shows the loupe at a width (the height keeping its aspect when it has
// one) and the size on the screen in the view's popup.
class CCommandLoupeSize : public CMainViewCommand
{
public:
    CCommandLoupeSize(::CMsg* msg, int size) : CMainViewCommand(msg), m_size(size) {}
    void ExecImpl(bool doIt) override;

    // ID_LOUPE_SIZE_100 to ID_LOUPE_SIZE_900: the loupe size step
    // id - ID_LOUPE_SIZE_100.
    static std::shared_ptr<::CCommand> Create(::CMsg* msg, UINT id);
    // The radio mark at the step the view's loupe width equals.
    static void UpdateUI(WTL::CUpdateUIBase& ui);

    int m_size;
};

// The next larger or (m_out) smaller loupe width step.
class CCommandLoupeSizeInOut : public CMainViewCommand
{
public:
    CCommandLoupeSizeInOut(::CMsg* msg, ZoomStep step) : CMainViewCommand(msg), m_out(step == ZoomStep::Out) {}
    void ExecImpl(bool doIt) override;

    bool m_out;
};

}  // namespace fvt
