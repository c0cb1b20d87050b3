#pragma once

#include "commands/table/CommandRoles.h"
#include "commands/table/ProgramCommand.h"
#include "resources/strings/foundation.h"

#include <cstddef>

// The questions of the shell commands before they hand several files over.
class CQueryMsg
{
public:
    explicit CQueryMsg(::CMsg& msg) : m_msg(msg) {}
    virtual ~CQueryMsg() = default;

    // True at once below two; otherwise IDS_CONFIRM_OPEN_FILES with the count.
    virtual bool ConfirmOpenFiles(size_t count);
    // True at once below two; otherwise IDS_CONFIRM_EXPLORE_FILES with the
    // count.
    virtual bool ConfirmExploreFiles(size_t count);

private:
    bool Confirm(UINT id, size_t count);

    ::CMsg& m_msg;  // not owned
};

namespace fvt {

// Opens the focused or selected targets with their default programs.
class CCommandShellOpen : public CMainViewCommand
{
public:
    using CMainViewCommand::CMainViewCommand;

    // IDS_NO_SELECTION without targets; the first start that fails
    // (IDS_FAILED_SHELL_EXECUTE) ends the run, the targets before it are
    // already open.
    void ExecImpl(bool doIt) override;
};

// Makes a target's picture the desktop wallpaper.
class CCommandAsWallpaper : public CMainViewCommand
{
public:
    using CMainViewCommand::CMainViewCommand;

    // IDS_TARGET_FILE_EMPTY, IDS_NO_LAYOUT or IDS_COMMAND_TARGET_NONE without
    // a target, in the probe too.
    void ExecImpl(bool doIt) override;
};

}  // namespace fvt

// Opens one of the program's help texts with the shell: the string-table
// text of m_urlId names a file beside the program. Where the shell answers
// that no program opens its kind, it opens in Notepad; Windows 10 and 11
// rather ask the user which program to take, and that counts as opened.
class CCommandOpenUrl : public CCommand, public IWebAddressCommand
{
public:
    static constexpr UINT kHomepage = IDS_HOMEPAGE_ADDRESS;

    explicit CCommandOpenUrl(::CMsg* msg, UINT urlId = kHomepage) : CCommand(msg), m_urlId(urlId) {}

    void ExecImpl(bool doIt) override;
    void SelectAddress(UINT textId) override { m_urlId = textId; }

private:
    UINT m_urlId;
};
