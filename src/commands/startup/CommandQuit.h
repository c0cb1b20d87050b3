#pragma once

#include "commands/table/ProgramCommand.h"

#include <memory>
#include <vector>

namespace fvt {

// kQuitSlot, the last command of a run: stops the background work of the view
// and the document, stores the window state into the settings and writes the
// settings file, the folder cache and "db.dat". It never fails: each saver's
// error is shown and the next saver still runs. A failure for the same reason
// as one already shown (a full disk fails all three) is not shown again.
class CCommandQuit : public CCommand
{
public:
    using CCommand::CCommand;

    // With doIt false nothing: the command can always run.
    void ExecImpl(bool doIt) override;

    // Each throws its failure.
    void SaveSettings();
    void SaveFolderCache();
    void SaveDatabase();

    // Set when the table makes the command; the start-up clears it once
    // every file was read without the user stopping, so a start that ended
    // earlier never writes anything.
    bool m_skipSave = true;
    // Set by the start-up when the user went on past a settings file it
    // could not read whole: the save keeps that file aside first.
    bool m_keepSettingsFile = false;

private:
    template <class TBody>
    void RunShowingError(TBody&& body);

    // The reasons of the failures this quit has shown.
    std::vector<HRESULT> m_shownReasons;
};

std::shared_ptr<::CCommand> MakeCommandQuit(::CMsg* msg);

}  // namespace fvt
