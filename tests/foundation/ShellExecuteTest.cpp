/*
 * Covers opening files and folders through the shell, first by the errors of missing targets and
 * then by a recording function put in place of the real start. The error tests compare identifier,
 * system code and full text. The replacement is global state, so the last test must put the
 * previous function back before it ends, or later starts in the same program would reach a
 * recorder whose vector is gone.
 */
#include "foundation/ShellExecute.h"
#include "resources/strings/foundation.h"

#include "support/HrText.h"
#include "foundation/ErrorGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using fvt_test::HrText;

// Only failures are tested: a success would start another program.

TEST(ShellExecuteOpen, MissingFileThrows53739WithTheFileAndParameters)
{
    const fvt_test::CTempDir temp;
    const std::wstring missing = temp / L"missing.fotiva-none";
    CSimpleErr err;
    InvokeCapturingError(err, [&] { ShellExecuteOpen(missing, L""); });
    EXPECT_EQ(IDS_FAILED_SHELL_EXECUTE, err.m_id);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), err.m_hr);
    // File and parameters are joined by a space that stays even when the parameters are empty,
    // hence the trailing blank.
    EXPECT_EQ(L"Failed to open through the shell - " + HrText(err.m_hr) + L"\n\n" + missing + L" ", err.m_text);

    InvokeCapturingError(err, [&] { ShellExecuteOpen(missing, L"-a b"); });
    EXPECT_EQ(L"Failed to open through the shell - " + HrText(err.m_hr) + L"\n\n" + missing + L" -a b", err.m_text);
}

TEST(OpenFolderSelectingItem, MissingItemThrowsPathNotFoundBeforeStartingAnything)
{
    const fvt_test::CTempDir temp;
    // The parent folder is missing too. The expected code is path not found, and the text ends
    // with the item alone, without the blank seen above.
    const std::wstring missing = temp / L"no such\\item.jpg";
    CSimpleErr err;
    InvokeCapturingError(err, [&] { OpenFolderSelectingItem(missing); });
    EXPECT_EQ(IDS_FAILED_SHELL_EXECUTE, err.m_id);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), err.m_hr);
    EXPECT_EQ(L"Failed to open through the shell - " + HrText(err.m_hr) + L"\n\n" + missing, err.m_text);
}

}  // namespace

// A recorder in place of the shell: what reaches it, and nothing after it goes.
TEST(SetShellExecuteFunction, ReplacementReceivesEveryStartUntilRemoved)
{
    const fvt_test::CTempDir temp;
    std::vector<std::pair<std::wstring, std::wstring>> started;
    const ShellExecuteFunction previous =
        SetShellExecuteFunction([&](const std::wstring& file, const std::wstring& parameters) {
            started.emplace_back(file, parameters);
        });
    // An empty function means that no replacement was installed before.
    EXPECT_FALSE(previous);
    // The item has to exist, since a missing one is refused before anything is started. The
    // temporary folder itself serves.
    const std::wstring item = temp.Path().wstring();
    ShellExecuteOpen(L"readme.md", L"-x");
    OpenFolderSelectingItem(item);
    // Passing the empty function back removes the recorder, and the call returns the recorder,
    // which is therefore not empty.
    EXPECT_TRUE(SetShellExecuteFunction(previous));

    ASSERT_EQ(2u, started.size());
    EXPECT_EQ(L"readme.md", started[0].first);
    EXPECT_EQ(L"-x", started[0].second);
    EXPECT_EQ(L"EXPLORER.EXE", started[1].first);
    EXPECT_EQ(L"/n,/select,\"" + item + L"\"", started[1].second);

    CSimpleErr err;
    // A missing file makes the real shell fail, so this shows the recorder is out of the way
    // without starting a program. The count stays at 2.
    InvokeCapturingError(err, [&] { ShellExecuteOpen(temp / L"missing.fotiva-none", L""); });
    EXPECT_EQ(IDS_FAILED_SHELL_EXECUTE, err.m_id);
    EXPECT_EQ(2u, started.size());
}
