/*
 * Checks how the ATL helpers turn failures into HRESULTs. The first two tests catch what the
 * throwing functions raise and read its code; the third runs callables through AtlGuardComMethod
 * and checks the HRESULT that comes back in place of the exception. That test also installs its
 * own caught-exception handler, so it has to put the previous one back before it ends.
 */
#include "atl/AtlException.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

using ATL::CAtlException;

TEST(AtlExceptionTest, CarriesItsHResult)
{
    try {
        ATL::AtlThrow(E_ACCESSDENIED);
        FAIL();
    } catch (const CAtlException& e) {
        EXPECT_EQ(E_ACCESSDENIED, static_cast<HRESULT>(e));
    }
}

TEST(AtlExceptionTest, ThrowsTheLastWin32ErrorOrEFailWhenThereIsNone)
{
    // HRESULT_FROM_WIN32(ERROR_SUCCESS) would be S_OK, a success code inside an exception, which
    // is why the second case expects E_FAIL.
    const struct
    {
        DWORD error;
        HRESULT expected;
    } cases[] = {{ERROR_FILE_NOT_FOUND, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)}, {ERROR_SUCCESS, E_FAIL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ::SetLastError(c.error);
        try {
            ATL::AtlThrowLastWin32();
            FAIL();
        } catch (const CAtlException& e) {
            EXPECT_EQ(c.expected, e.m_hr);
        }
    }
}

TEST(AtlExceptionTest, AComMethodAnswersWhatTheHandlerMakesOfItsException)
{
    EXPECT_EQ(S_FALSE, ATL::AtlGuardComMethod([] { return S_FALSE; }));
    EXPECT_EQ(E_ACCESSDENIED, ATL::AtlGuardComMethod([]() -> HRESULT { ATL::AtlThrow(E_ACCESSDENIED); }));
    EXPECT_EQ(E_OUTOFMEMORY, ATL::AtlGuardComMethod([]() -> HRESULT { throw std::bad_alloc(); }));
    EXPECT_EQ(E_FAIL, ATL::AtlGuardComMethod([]() -> HRESULT { throw std::runtime_error("x"); }));

    // Static storage lets the lambda count without a capture, so it can still convert to a plain
    // function pointer.
    static int calls = 0;
    const auto previous = ATL::AtlSetCaughtExceptionHandler([](std::exception_ptr) noexcept -> HRESULT {
        ++calls;
        return E_ABORT;
    });
    EXPECT_EQ(E_ABORT, ATL::AtlGuardComMethod([]() -> HRESULT { ATL::AtlThrow(E_ACCESSDENIED); }));
    EXPECT_EQ(1, calls);
    // Null restores the default handler.
    ATL::AtlSetCaughtExceptionHandler(nullptr);
    EXPECT_EQ(E_ACCESSDENIED, ATL::AtlGuardComMethod([]() -> HRESULT { ATL::AtlThrow(E_ACCESSDENIED); }));
    ATL::AtlSetCaughtExceptionHandler(previous);
}

}  // namespace
