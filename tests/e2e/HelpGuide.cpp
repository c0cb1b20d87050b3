/*
 * Posts the usage guide command to the frame, looks for the window that then shows README.md, and
 * compares the text in its edit box with the guide file on disk. Both texts lose their carriage
 * returns first, so line endings cannot make them differ. Each wait polls, because the reader
 * opens, fills and closes in its own time.
 */
#include "HelpGuide.h"

#include "E2eTest.h"
#include "ProgramTestFolders.h"
#include "resources/CommandIds.h"
#include "support/MessagePump.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace e2e {

namespace {

using fvt_test::PollUntil;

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
            // FALSE ends the enumeration, so the first match is the one kept.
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

// The text of the reader's edit box, as the reader shows it; the guide is
// plain ASCII.
std::string ShownText(HWND reader)
{
    const HWND edit = ::FindWindowExW(reader, nullptr, L"Edit", nullptr);
    // Without an edit box the text is empty, which lets the caller keep polling.
    const std::wstring text = edit ? fvt_test::ControlText(edit) : std::wstring();
    std::string narrow;
    narrow.reserve(text.size());
    // A character beyond ASCII turns into a question mark rather than being cut to a byte that
    // might match by chance.
    for (const wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return WithoutCarriageReturns(narrow);
}

}  // namespace

void CheckOpenUsageShowsTheUsersGuide(CUserSession& session)
{
    const std::string guide = WithoutCarriageReturns(
        fvt_program_test::ReadBytes(fvt_program_test::WindowsPathOf(FOTIVA_USER_GUIDE)));
    // An empty guide would equal the empty text of a reader without an edit box, so the file must
    // hold its content before anything is compared.
    ASSERT_NE(std::string::npos, guide.find("## Default keys")) << "the guide lists no keys";
    // What the Help menu's item sends its frame.
    ::PostMessageW(session.Frame(), WM_COMMAND, MAKEWPARAM(ID_OPEN_USAGE, 0), 0);
    HWND reader = nullptr;
    ASSERT_TRUE(PollUntil([&] { return (reader = WindowTitled(L"README.md")) != nullptr; }, kDeadline))
        << "nothing showed README.md";
    std::string shown;
    // The window can show before its text is loaded; the last text read stays in shown for the
    // failure message.
    EXPECT_TRUE(PollUntil([&] { return (shown = ShownText(reader)) == guide; }, kDeadline))
        << "the reader shows " << shown.size() << " characters:\n" << shown.substr(0, 400);
    session.ShotOf(reader, L"guide");
    ::PostMessageW(reader, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PollUntil([&] { return !::IsWindow(reader); }, kDeadline)) << "the reader did not close";
    EXPECT_TRUE(session.Process().VisibleDialogs(kErrorCaption).empty()) << "the viewer reported an error";
}

}  // namespace e2e
