/*
 * Checks the text under which a place is shown and when two texts mean the same place. A list or a
 * stored shell text is shown as its file system path where it has one, and keeps its shell text
 * otherwise. The comparison runs over pairs of paths, existing and missing, in both orders. Shell
 * texts are built at run time by the helpers, because they depend on the system's shell.
 */
#include "shell/LocationText.h"

#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include "ShellTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

using namespace shell_test;

namespace {

std::wstring ShellTextOf(const std::filesystem::path& path)
{
    return IDListToShellPath(ListOf(path), kShgdnInFolderParsing);
}

std::wstring Upper(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

// A place without a file system path, for the cases in which the shell text has to stay.
std::wstring ComputerText()
{
    CItemIDList computer;
    computer.SetComputer();
    return IDListToShellPath(computer, kShgdnInFolderParsing);
}

}  // namespace

TEST(LocationText, APlaceIsNamedByItsPathWhenItHasOne)
{
    // On Z:, the shell's text goes through "My Computer" and "Z:\".
    CUnixTempDir dir;
    std::filesystem::create_directories(dir.Path() / L"photos");
    const std::wstring folder = (dir.Path() / L"photos").wstring();
    EXPECT_EQ(IDListToLocationText(ListOf(folder)), folder);
    EXPECT_EQ(IDListToLocationText(CItemIDList()), L"::");
    CItemIDList computer;
    computer.SetComputer();
    EXPECT_EQ(IDListToLocationText(computer), ComputerText());

    // Texts that name no path, such as "::", "::/" and the computer's, come back unchanged, down
    // to the closing slash.
    const struct {
        std::wstring text;
        std::wstring shown;
    } cases[] = {
        {ShellTextOf(folder), folder},
        // A stored text of a folder since removed still names its path.
        {ShellTextOf(folder) + L"/gone", folder + L"\\gone"},
        {folder, folder},
        {L"Z:\\no\\such\\folder", L"Z:\\no\\such\\folder"},
        {L"::", L"::"},
        {L"::/", L"::/"},
        {ComputerText(), ComputerText()},
        {L"::/::{00000000-0000-0000-0000-000000000000}/x", L"::/::{00000000-0000-0000-0000-000000000000}/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        EXPECT_EQ(ToLocationText(c.text), c.shown);
    }
}

TEST(LocationText, PlacesAreTheSameByWhatTheyNameNotByTheirText)
{
    CUnixTempDir dir;
    std::filesystem::create_directories(dir.Path() / L"photos");
    std::filesystem::create_directories(dir.Path() / L"other");
    MakeFile(dir.Path() / L"a.zip");
    const std::wstring base = dir.Path().wstring();
    const std::wstring folder = base + L"\\photos";
    std::wstring slashed = folder;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    // Case, a closing backslash, the kind of slash and the choice between path and shell text make
    // no difference. That holds for missing names and for names below a.zip as well, where the
    // disk cannot settle it. A folder and its parent, or an archive and a name inside it, are
    // different places.
    const struct {
        std::wstring a;
        std::wstring b;
        bool same;
    } cases[] = {
        {folder, folder, true},
        {folder, ShellTextOf(folder), true},
        {folder, Upper(folder), true},
        {Upper(ShellTextOf(folder)), folder, true},
        {folder, folder + L"\\", true},
        {folder, slashed, true},
        {base + L"\\gone\\x", Upper(base) + L"\\Gone\\X", true},
        {base + L"\\a.zip\\inner", base + L"\\A.ZIP\\Inner", true},
        {folder, base + L"\\other", false},
        {folder, base, false},
        {base + L"\\gone\\x", base + L"\\gone\\y", false},
        {base + L"\\a.zip\\inner", base + L"\\a.zip\\outer", false},
        {base + L"\\a.zip\\inner", base + L"\\a.zip", false},
        {L"::", folder, false},
        {ComputerText(), Upper(ComputerText()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << L" | " << c.b);
        EXPECT_EQ(IsSameLocation(c.a, c.b), c.same);
        // The answer must not depend on which text comes first, although the two may be resolved
        // in different ways.
        EXPECT_EQ(IsSameLocation(c.b, c.a), c.same);
    }
}
