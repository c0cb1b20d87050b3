#include "E2eTest.h"

#include "ProgramTestFolders.h"
#include "UserInput.h"
#include "resources/CommandIds.h"
#include "support/MessagePump.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace e2e {

namespace {

using fvt_program_test::ReadBytes;
using fvt_program_test::WindowsPathOf;

class Help : public E2eTest
{
};

// A visible top-level window of any program whose title holds the text.
HWND WindowTitled(const std::wstring& part)
{
    struct Search
    {
        const std::wstring& part;
        HWND found = nullptr;
    } search{part};
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            if (::IsWindowVisible(window) && fvt_test::WindowText(window).find(s.part) != std::wstring::npos)
                s.found = window;
            return s.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WithoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The text of the reader's edit box, as the reader shows it.
std::string ShownText(HWND reader)
{
    const HWND edit = ::FindWindowExW(reader, nullptr, L"Edit", nullptr);
    const std::wstring text = edit ? fvt_test::WindowText(edit) : std::wstring();
    return WithoutCarriageReturns(std::string(text.begin(), text.end()));
}

// "Open usage" shows the user's guide, the README.md beside the program,
// not the developers' build notes; under Wine no program claims ".md", so
// it opens in Notepad.
TEST_F(Help, OpenUsageShowsTheUsersGuide)
{
    const std::string guide = WithoutCarriageReturns(ReadBytes(WindowsPathOf(FOTIVA_USER_GUIDE)));
    ASSERT_NE(std::string::npos, guide.find("## Default keys"));
    CUserSession session({PhotoPath(L"photos")});
    ASSERT_FALSE(WaitForGrid(session, L"grid").empty());
    // What the menu item sends its frame.
    ::PostMessageW(session.Frame(), WM_COMMAND, MAKEWPARAM(ID_OPEN_USAGE, 0), 0);
    HWND reader = nullptr;
    ASSERT_TRUE(fvt_test::PollUntil([&] { return (reader = WindowTitled(L"README.md")) != nullptr; }, kDeadline))
        << "nothing showed README.md";
    std::string shown;
    EXPECT_TRUE(fvt_test::PollUntil([&] { return (shown = ShownText(reader)) == guide; }, kDeadline))
        << "the reader shows:\n" << shown.substr(0, 400);
    session.ShotOf(reader, L"guide");
    ::PostMessageW(reader, WM_CLOSE, 0, 0);
    EXPECT_TRUE(fvt_test::PollUntil([&] { return !::IsWindow(reader); }, kDeadline));
    EXPECT_FALSE(ShowsDialog(session, kErrorCaption));
    EXPECT_EQ(1u, session.Close());
}

}  // namespace

}  // namespace e2e
