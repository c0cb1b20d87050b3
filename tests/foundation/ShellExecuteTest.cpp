#include "foundation/ShellExecute.h"

#include "HrText.h"
#include "foundation/ErrorGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using foundation_test::HrText;

// Only failures are tested: a success would start another program.

TEST(ShellExecuteOpen, MissingFileThrows53739WithTheFileAndParameters)
{
    const fvt_test::CTempDir temp;
    const std::wstring missing = temp / L"missing.fotiva-none";
    CSimpleErr err;
    InvokeCapturingError(err, [&] { ShellExecuteOpen(missing, L""); });
    EXPECT_EQ(53739u, err.m_id);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), err.m_hr);
    EXPECT_EQ(L"Failed to shell execute - " + HrText(err.m_hr) + L"\n\n" + missing + L" ", err.m_text);

    InvokeCapturingError(err, [&] { ShellExecuteOpen(missing, L"-a b"); });
    EXPECT_EQ(L"Failed to shell execute - " + HrText(err.m_hr) + L"\n\n" + missing + L" -a b", err.m_text);
}

TEST(OpenFolderSelectingItem, MissingItemThrowsPathNotFoundBeforeStartingAnything)
{
    const fvt_test::CTempDir temp;
    const std::wstring missing = temp / L"no such\\item.jpg";
    CSimpleErr err;
    InvokeCapturingError(err, [&] { OpenFolderSelectingItem(missing); });
    EXPECT_EQ(53739u, err.m_id);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), err.m_hr);
    EXPECT_EQ(L"Failed to shell execute - " + HrText(err.m_hr) + L"\n\n" + missing, err.m_text);
}

}  // namespace
