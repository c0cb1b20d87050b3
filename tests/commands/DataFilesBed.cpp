/*
 * Builds the surroundings of the start-up and quit commands over a temporary data folder, and
 * reads or writes the files they work with. The constructor redirects the data folder, publishes
 * the command names and empties the global database, which the destructor empties again. A test
 * then calls RunInit or RunQuit and checks the result through the path helpers and ReadBytes.
 */
#include "DataFilesBed.h"
#include "app/CommandSlots.h"

#include "document/Database.h"
#include "foundation/AppInfo.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace commands_test {

// The old folder is saved before the body overwrites it; nested scopes must therefore end in
// reverse order.
CDataFolderScope::CDataFolderScope(const std::wstring& folder) : m_previous(GetAppInfo().m_dataFolder)
{
    GetAppInfo().m_dataFolder = folder;
}

CDataFolderScope::~CDataFolderScope()
{
    GetAppInfo().m_dataFolder = m_previous;
}

CDataFilesBed::CDataFilesBed()
    : m_dataFolder(m_dir / L"data"), m_dataScope(m_dataFolder), m_settingScope(m_setting), m_sink(&m_msg)
{
    // As the global resources do: every command of the main menu 144 by
    // its menu path.
    CAccels commands;
    const HMENU mainMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(144));
    commands.NameCommandsFromMenu(mainMenu, L"", L" > ");
    commands.Renumber();
    ::DestroyMenu(mainMenu);
    m_names.Load(&commands);
    m_names.Publish();
    fvt::GetDatabase().Clear();
    // Possible here because the members, the table with its init command among them, are complete
    // before the constructor body runs.
    Init().m_commandLine = L"Fotiva64.exe";
}

CDataFilesBed::~CDataFilesBed()
{
    fvt::GetDatabase().Clear();
}

fvt::CCommandInit& CDataFilesBed::Init() const
{
    // Throws std::bad_cast when the slot holds a command of another type.
    return dynamic_cast<fvt::CCommandInit&>(*m_table.Slot(fvt::kInitSlot));
}

fvt::CCommandQuit& CDataFilesBed::Quit() const
{
    return dynamic_cast<fvt::CCommandQuit&>(*m_table.Slot(fvt::kQuitSlot));
}

bool CDataFilesBed::RunInit() const
{
    fvt::RunInitCommand(Init());
    return !Init().m_quit;
}

void CDataFilesBed::RunQuit() const
{
    Quit().Exec(true, false);
}

std::wstring CDataFilesBed::InData(const std::wstring& name) const
{
    return m_dataFolder + L"\\" + name;
}

std::wstring CDataFilesBed::SettingsPath() const
{
    return InData(GetAppInfo().GetConfigFileName());
}

std::wstring CDataFilesBed::FolderCachePath() const
{
    return InData(L"FolderCache64.config");
}

std::wstring CDataFilesBed::DatabasePath() const
{
    // Read from the settings at each call, so it follows a later change of the database folder.
    return m_setting.System.DatabasePath + L"\\db.dat";
}

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // Tells a missing file from an empty one, which gives an empty string.
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsFolder(const std::wstring& path)
{
    return std::filesystem::is_directory(std::filesystem::path(path));
}

bool Exists(const std::wstring& path)
{
    return std::filesystem::exists(std::filesystem::path(path));
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace commands_test
