#pragma once

#include "app/CommandLineParser.h"
#include "commands/table/ProgramCommand.h"

#include <memory>
#include <string>

namespace fvt {

// kInitSlot: brings the program up before any window exists. It parses the
// command line, reads the settings, the folder cache and the database (asking
// about damaged and newer files), creates the favorite and bookmark folders,
// arms the saving at quit, loads the 7-Zip library and rebuilds the archiver
// factories.
class CCommandInit : public CCommand
{
public:
    explicit CCommandInit(::CMsg* msg);

    // With doIt false nothing.
    void ExecImpl(bool doIt) override;

    // False when the user chose to stop.
    bool LoadSettings();
    bool LoadFolderCache();

    // Set when start-up must not go on: the run function then ends the
    // program without a window and without saving.
    bool m_quit = false;
    // The command line the first step parses, the program's path first: the
    // run function's.
    std::wstring m_commandLine;
    // What that line asks for, once parsed.
    CCommandLineParser m_arguments;
    // The user went on past a settings file not read whole, or a newer one.
    bool m_keepSettingsFile = false;

private:
    friend void RunInitCommand(CCommandInit& command);

    bool LoadDatabase();
    // Shows its own failure; start-up goes on without the library's formats.
    void LoadSevenZip();
};

// kInitFrameSlot: applies the window settings while the frame window is being
// created and widens the navigation history.
class CCommandInitFrame : public CCommand
{
public:
    using CCommand::CCommand;

    void ExecImpl(bool doIt) override;

private:
    friend bool RunInitFrameCommand(CCommandInitFrame& command);
};

// Runs the start-up body (not through run-and-report); an error is shown
// and sets m_quit.
void RunInitCommand(CCommandInit& command);
// Runs the frame's body; an error is shown and WM_CLOSE posted to the
// frame, which then shuts down as usual. False after an error.
bool RunInitFrameCommand(CCommandInitFrame& command);

// The archiver factories rebuilt from the current settings and the loaded
// 7-Zip library.
void RebuildProgramArchiverFactories();

std::shared_ptr<::CCommand> MakeCommandInit(::CMsg* msg);
std::shared_ptr<::CCommand> MakeCommandInitFrame(::CMsg* msg);

}  // namespace fvt
