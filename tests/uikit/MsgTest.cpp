/*
 * Checks which questions a CMsg asks, with what text and style, and which answer counts as a yes.
 * Most tests use a scripted sink that hands out prepared answers and records each text and style,
 * and compare the record with texts built from the string resources. The CRealBox tests at the end
 * open real modal boxes instead. Those block the test, so a thread timer answers them from inside
 * the modal loop and passes back the caption and owner through two globals.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/shell.h"
#include "resources/strings/uikit.h"
#include "uikit/messages/Msg.h"

#include "support/ScriptedMsg.h"
#include "support/TempDir.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using fvt_test::CScriptedShow;

// A message box sink whose box is replaced by a record of the caption.
class CCaptionMsg : public CMessageBoxMsg
{
public:
    // Show arrives here with the caption it has chosen; returning IDOK at once keeps the test from
    // blocking on a box.
    int ShowMessage(const std::wstring&, const std::wstring& caption, UINT) override
    {
        m_caption = caption;
        return IDOK;
    }

    std::wstring m_caption;
};

// Adds nothing to CMsg, so its questions go through the display that CMsg itself provides.
class CPlainMsg : public CMsg
{
};

// Builds an expected text from the same resource the message uses, with a and b as its inserts, so
// a reworded string does not break the tests.
std::wstring Formatted(UINT id, const std::wstring& a = {}, const std::wstring& b = {})
{
    std::wstring text;
    FormatResourceString(text, id, a, b);
    return text;
}

constexpr UINT kQuestion = MB_OKCANCEL | MB_ICONEXCLAMATION;

CSimpleErr ErrorWithText(const std::wstring& text)
{
    CSimpleErr err;
    err.m_id = 1;
    err.m_text = text;
    return err;
}

// Tries the letters from Y down to E and returns the first whose bit is clear in the drive mask,
// where bit 0 stands for A. With just C and D present the mask is 0xC, bit 24 is clear and the
// result is the root of Y. If every letter tried is taken the result is empty, so the caller has
// to check it.
std::wstring MissingDriveRoot()
{
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'Y'; letter > L'D'; --letter) {
        if (!(drives & (1u << (letter - L'A'))))
            return std::wstring(1, letter) + L":\\";
    }
    return {};
}

}  // namespace

TEST(CMsg, QuestionsShowTheirTextAndCountOnlyTheirYes)
{
    struct Case
    {
        const char* name;
        std::function<bool(CMsg&)> ask;
        std::wstring text;
        UINT type;
        // The one answer for which ask must return true.
        int yes;
    };
    const Case cases[] = {
        {"lose work", [](CMsg& m) { return m.ConfirmLoseWork(); }, Formatted(IDS_CONFIRM_LOSE_WORK), kQuestion, IDOK},
        {"create folder", [](CMsg& m) { return m.ConfirmCreateFolder(L"C:\\x"); },
         Formatted(IDS_CONFIRM_CREATE_FOLDER, L"C:\\x"), kQuestion, IDOK},
        {"overwrite", [](CMsg& m) { return m.ConfirmOverwrite(L"a.jpg"); },
         Formatted(IDS_CONFIRM_OVERWRITE_FILE, L"a.jpg"), kQuestion, IDOK},
        {"reset shortcuts", [](CMsg& m) { return m.ConfirmResetShortcuts(); },
         Formatted(IDS_CONFIRM_RESET_SHORTCUT_KEYS), kQuestion, IDOK},
        {"overwrite shortcut", [](CMsg& m) { return m.ConfirmOverwriteShortcut(L"Ctrl+C"); },
         Formatted(IDS_CONFIRM_OVERWRITE_SHORTCUT_KEY, L"Ctrl+C"), kQuestion, IDOK},
        {"continue after config error",
         [](CMsg& m) { return m.ConfirmContinueAfterConfigError(L"f.config", ErrorWithText(L"bad")); },
         Formatted(IDS_CONFIG_ERROR_CANCEL_TO_FIX, L"f.config", L"bad"), kQuestion, IDOK},
        {"newer config", [](CMsg& m) { return m.ConfirmNewerConfig(L"f.config"); },
         Formatted(IDS_CONFIG_NEWER_VERSION, L"f.config"), kQuestion, IDOK},
        {"terminate printing", [](CMsg& m) { return m.ConfirmTerminatePrinting(); },
         Formatted(IDS_CONFIRM_TERMINATE_PRINTING), MB_YESNO | MB_ICONEXCLAMATION, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two empty strings would compare equal below, so an empty expected text has to fail here.
        EXPECT_FALSE(c.text.empty());
        // Includes answers the box has no button for, and 0, which MessageBox returns on failure.
        // Each counts as a no unless it equals yes: IDOK declines the printing question, IDYES
        // declines the others.
        for (const int answer : {IDOK, IDYES, IDCANCEL, IDNO, 0, -1}) {
            CScriptedShow msg({answer});
            EXPECT_EQ(c.ask(msg), answer == c.yes) << answer;
            ASSERT_EQ(msg.m_shown.size(), 1u);
            EXPECT_EQ(msg.m_shown[0], c.text);
            EXPECT_EQ(msg.m_shownTypes[0], c.type);
        }
    }
}

TEST(CMsg, OverwriteListNamesAtMostTenFilesAndCountsAll)
{
    const auto names = [](size_t count) {
        std::vector<std::wstring> list;
        for (size_t i = 0; i < count; ++i)
            list.push_back(L"f" + std::to_wstring(i));
        return list;
    };
    // The names f0 to f9. The line break goes in front of each name but the first, so none trails.
    std::wstring ten;
    for (size_t i = 0; i < 10; ++i)
        ten += (i ? L"\r\n" : L"") + std::wstring(L"f") + std::to_wstring(i);

    struct Case
    {
        size_t count;
        std::wstring list;
    };
    // Ten names are still listed in full; from the eleventh on a single line of dots stands for
    // the rest, whether one name is left out or fifteen.
    const Case cases[] = {{0, L""}, {1, L"f0"}, {10, ten}, {11, ten + L"\r\n..."}, {25, ten + L"\r\n..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<std::wstring> vector = names(c.count);
        const std::list<std::wstring> list(vector.begin(), vector.end());
        // The vector call takes the first answer and the list call the second, so one sink covers
        // a yes and a no.
        CScriptedShow msg({IDOK, IDCANCEL});
        EXPECT_TRUE(msg.ConfirmOverwriteList(vector));
        EXPECT_FALSE(msg.ConfirmOverwriteList2(list));
        ASSERT_EQ(msg.m_shown.size(), 2u);
        // The number is the full count, not that of the names listed: 25 files give 25 and ten
        // names.
        const std::wstring expected = Formatted(IDS_CONFIRM_OVERWRITE_FILES, std::to_wstring(c.count), c.list);
        EXPECT_EQ(msg.m_shown[0], expected);
        EXPECT_EQ(msg.m_shown[1], expected);
    }
}

TEST(CMsg, FileSystemTestsAskOnlyWhenItMatters)
{
    fvt_test::CTempDir temp;
    const std::wstring file = temp.WriteFile(L"there.txt", "x");
    const std::wstring folder = temp.Path().wstring();

    CScriptedShow msg;
    // No answers are scripted here, so m_answer decides and each question comes back as a no. A
    // true result therefore means that nothing was asked.
    msg.m_answer = false;
    EXPECT_TRUE(msg.QueryOverwriteIfExists(temp / L"missing.txt"));
    EXPECT_TRUE(msg.QueryFolderExists(folder));
    EXPECT_TRUE(msg.EnsureFolder(folder));
    EXPECT_TRUE(msg.m_shown.empty());

    EXPECT_FALSE(msg.QueryOverwriteIfExists(file));
    EXPECT_FALSE(msg.QueryFolderExists(temp / L"new"));
    // Asks although the folder exists, where EnsureFolder above stayed silent.
    EXPECT_FALSE(msg.EnsureFolderAsk(folder));
    ASSERT_EQ(msg.m_shown.size(), 3u);
    EXPECT_EQ(msg.m_shown[0], Formatted(IDS_CONFIRM_OVERWRITE_FILE, file));
    EXPECT_EQ(msg.m_shown[1], Formatted(IDS_CONFIRM_CREATE_FOLDER, temp / L"new"));
    EXPECT_FALSE(::PathFileExistsW((temp / L"new").c_str()));
}

TEST(CMsg, EnsureFolderCreatesTheWholePathOnYesOnly)
{
    fvt_test::CTempDir temp;
    // None of the three levels exists yet, so a yes has to create the parents as well.
    const std::wstring nested = temp / L"a\\b\\c";

    CScriptedShow declined({IDCANCEL});
    EXPECT_FALSE(declined.EnsureFolder(nested));
    EXPECT_FALSE(::PathIsDirectoryW(nested.c_str()));

    CScriptedShow accepted({IDOK});
    EXPECT_TRUE(accepted.EnsureFolder(nested));
    EXPECT_TRUE(::PathIsDirectoryW(nested.c_str()));

    CScriptedShow again({IDOK});
    EXPECT_TRUE(again.EnsureFolderAsk(nested));
    EXPECT_EQ(again.m_shown.size(), 1u);
}

TEST(CMsg, EnsureFolderOnAMissingDriveRootShowsTheCreateError)
{
    const std::wstring root = MissingDriveRoot();
    ASSERT_FALSE(root.empty());
    CScriptedShow msg({IDOK});
    EXPECT_FALSE(msg.EnsureFolder(root));
    ASSERT_EQ(msg.m_shown.size(), 2u);
    EXPECT_EQ(msg.m_shownTypes[1], static_cast<UINT>(MB_OK | MB_ICONERROR));
    // Building the same exception gives the expected text: the failed creation is reported as
    // access denied, with the root as its insert.
    my::CException expected(IDS_FAILED_CREATE_FOLDER, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), root);
    EXPECT_EQ(msg.m_shown[1], expected.m_text);
}

TEST(CMsg, ShowErrorShowsTheRecordTextAsAnError)
{
    CScriptedShow msg({IDOK});
    EXPECT_EQ(msg.ShowError(ErrorWithText(L"broken")), IDOK);
    ASSERT_EQ(msg.m_shown.size(), 1u);
    EXPECT_EQ(msg.m_shown[0], L"broken");
    EXPECT_EQ(msg.m_shownTypes[0], static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST(CMsg, StringShowsLoadOrThrow)
{
    CScriptedShow msg;
    // Id 0 stands for no text: an empty string is shown and nothing is thrown.
    msg.ShowString(0, MB_OK);
    msg.ShowString(IDS_ERROR_CAPTION, MB_OK);
    ASSERT_EQ(msg.m_shown.size(), 2u);
    EXPECT_EQ(msg.m_shown[0], L"");
    EXPECT_EQ(msg.m_shown[1], L"Error");
    try {
        msg.ShowFormatted1(64999, L"x", MB_OK);
        ADD_FAILURE() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_RESOURCE_STRING_MISSING);
    }
    // Still two: the missing string threw before anything was shown.
    EXPECT_EQ(msg.m_shown.size(), 2u);
}

TEST(CMessageBoxMsg, CaptionIsErrorOnlyForTheErrorIcon)
{
    struct Case
    {
        UINT type;
        const wchar_t* caption;
    };
    // The icon is a value in a bit field, not a flag of its own: MB_ICONWARNING is 0x30 and
    // contains the 0x10 of MB_ICONERROR. A plain bit test would give the warning the error
    // caption.
    const Case cases[] = {
        {MB_ICONERROR, L"Error"},       {MB_OK | MB_ICONERROR, L"Error"}, {MB_ICONWARNING, L"Query"},
        {MB_ICONINFORMATION, L"Query"}, {MB_ICONQUESTION, L"Query"},     {MB_OKCANCEL, L"Query"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CCaptionMsg msg;
        EXPECT_EQ(msg.Show(L"text", c.type), IDOK);
        EXPECT_EQ(msg.m_caption, c.caption);
    }
}

namespace {

// Answers the thread's next message box from inside its modal loop and
// remembers the caption it had.
std::wstring g_boxCaption;
HWND g_boxOwner = nullptr;

// Returning TRUE moves on to the thread's next window, FALSE ends the search. The answer is
// posted, not sent, so the box closes after the enumeration is over.
BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM)
{
    wchar_t className[32] = {};
    ::GetClassNameW(hwnd, className, 32);
    // #32770 is the system's dialog class, which message boxes use. A box not yet visible is left
    // for a later tick.
    if (std::wstring(className) != L"#32770" || !::IsWindowVisible(hwnd))
        return TRUE;
    wchar_t caption[64] = {};
    ::GetWindowTextW(hwnd, caption, 64);
    g_boxCaption = caption;
    g_boxOwner = ::GetWindow(hwnd, GW_OWNER);
    ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
}

class CRealBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A marker no box has as its caption, so that an empty caption can be told from a box that
        // was not seen.
        g_boxCaption = L"(none)";
        g_boxOwner = nullptr;
        // A timer without a window is dispatched by whichever message loop the thread runs, here
        // that of the box.
        m_timer = ::SetTimer(nullptr, 0, 50, AnswerTimer);
    }
    void TearDown() override { ::KillTimer(nullptr, m_timer); }

    UINT_PTR m_timer = 0;
};

}  // namespace

TEST_F(CRealBox, BaseShowsWithoutCaption)
{
    CPlainMsg msg;
    EXPECT_TRUE(msg.ConfirmLoseWork());
    EXPECT_EQ(g_boxCaption, L"");
}

TEST_F(CRealBox, MessageBoxSinkUsesItsCaptionAndFallbackOwner)
{
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    CMessageBoxMsg msg;
    msg.m_fallbackOwner = owner;
    EXPECT_TRUE(msg.ConfirmOverwrite(L"a.jpg"));
    EXPECT_EQ(g_boxCaption, L"Query");
    // An active window may be the owner instead, so the fallback is checked only when there is
    // none.
    if (!::GetActiveWindow()) {
        EXPECT_EQ(g_boxOwner, owner);
    }
    ::DestroyWindow(owner);
}
