#include "ProgramTestFolders.h"
#include "resources/Accelerators.h"
#include "settings/Accel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using fvt_program_test::ReadBytes;
using fvt_program_test::WindowsPathOf;

using KeyRow = std::pair<std::string, std::string>;

std::string Guide()
{
    return ReadBytes(WindowsPathOf(FOTIVA_USER_GUIDE));
}

// Every key of the guide's table of default keys with its command: a row
// "| `Key`, `Key` | Command |" below the heading, up to the table's end.
std::vector<KeyRow> GuideKeys(const std::string& guide)
{
    std::istringstream lines(guide.substr(std::min(guide.size(), guide.find("## Default keys"))));
    const std::regex row(R"(\|\s*(`.*`)\s*\|\s*(.*?)\s*\|\s*)");
    const std::regex key("`([^`]+)`");
    std::vector<KeyRow> keys;
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch match;
        if (line.starts_with("|")) {
            inTable = true;
        } else if (inTable) {
            break;
        }
        if (!std::regex_match(line, match, row))
            continue;
        const std::string cell = match[1];
        for (std::sregex_iterator it(cell.begin(), cell.end(), key), end; it != end; ++it)
            keys.emplace_back((*it)[1], match[2]);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The default keys as the menus and the Keyboard page name them.
std::vector<KeyRow> DefaultKeys()
{
    CAccels accels;
    accels.LoadResource(IDR_DEFAULT_KEYS, nullptr, true);
    std::vector<KeyRow> keys;
    for (const CAccelPtr& accel : accels)
        keys.emplace_back(Narrow(accel->GetKeyText()), Narrow(accel->m_description));
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(UserGuide, ItsTableOfKeysIsTheDefaultKeysOfTheProgram)
{
    const std::string guide = Guide();
    ASSERT_FALSE(guide.empty()) << "no guide at " << Narrow(WindowsPathOf(FOTIVA_USER_GUIDE));
    EXPECT_EQ(DefaultKeys(), GuideKeys(guide));
}

// What the Help menu and the About box open, the README.md beside the
// program, is the guide: in the build as in the zip.
TEST(UserGuide, IsTheReadmeBesideTheBuiltProgram)
{
    const std::filesystem::path program(WindowsPathOf(FOTIVA_PROGRAM_FILE));
    const std::string guide = Guide();
    ASSERT_FALSE(guide.empty());
    EXPECT_EQ(guide, ReadBytes((program.parent_path() / L"README.md").wstring()));
}

// The table's reader finds a key that the table lacks, or names wrongly.
TEST(UserGuide, TheTableReaderSeesEveryKeyOfARow)
{
    const std::string table = "intro\n## Default keys\n\n| Keys | Command |\n|---|---|\n"
                              "| `PageDn`, `Space` | Page down |\n| `Z` | Show or hide the loupe |\n\n"
                              "| `Q` | after the table |\n";
    const std::vector<KeyRow> expected{{"PageDn", "Page down"}, {"Space", "Page down"}, {"Z", "Show or hide the loupe"}};
    EXPECT_EQ(expected, GuideKeys(table));
}

}  // namespace
