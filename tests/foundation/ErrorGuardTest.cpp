/*
 * Checks how exceptions are turned into error records and HRESULTs. InvokeCapturingError runs a
 * callable and writes whatever it throws into a record as id, HRESULT and text; tables of
 * GuardCase rows hold the expected outcome and ExpectRecord compares them. The throwing helpers
 * and the narrowing conversions are tested through that same route. CaptureEdgeException is tested
 * apart, since it answers with an HRESULT. Texts supplied by the system or a library are computed
 * at run time, as their wording can vary.
 */
#include "foundation/ErrorGuard.h"
#include "resources/strings/foundation.h"

#include "support/HrText.h"
#include "atl/AtlException.h"

#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

using fvt_test::HrText;

// An arbitrary value that is only compared, never passed to a window function here.
const HWND kCtrl = reinterpret_cast<HWND>(0x4321);

// One callable and the record it should leave behind. The body must be repeatable, as the first
// test runs it three times per row. An id of 0 with S_OK and an empty text means no error.
struct GuardCase
{
    const char* name;
    std::function<void()> body;
    UINT id;
    HRESULT hr;
    std::wstring text;
    // Defaulted so that tables which do not look at the control can leave it out.
    bool keepsCtrl = false;
};

// One row per kind of exception. Regex codes with a string of their own map to their own id, and
// the others fall back to IDS_REGEX_ERROR followed by what(). An exception with an HRESULT gets
// the system text after " - " and its detail after a blank line.
std::vector<GuardCase> GuardCases()
{
    // Longer than the 255 characters of what() that reach the record, so its row shows the cut.
    // The lambda captures it by value because the rows outlive this function.
    const std::string longWhat(300, 'w');
    return {
        {"returns", [] {}, 0, S_OK, L"", false},
        {"ctrl exception", [] { throw my::CCtrlException(kCtrl, IDS_TERMINATED_BY_USER); }, IDS_TERMINATED_BY_USER,
         S_OK, L"Terminated by user", true},
        {"own exception", [] { throw my::CException(IDS_FAILED_CREATE_COM_OBJECT, E_NOINTERFACE, L"X"); },
         IDS_FAILED_CREATE_COM_OBJECT, E_NOINTERFACE,
         L"Failed to create a COM object - " + HrText(E_NOINTERFACE) + L"\n\nX", false},
        {"regex with its own message", [] { boost::wregex(L"a("); }, IDS_REGEX_MISMATCHED_PARENTHESES, S_OK,
         L"Mismatched '(' and ')'", false},
        {"regex bad repeat", [] { throw boost::regex_error(boost::regex_constants::error_badrepeat); },
         IDS_REGEX_BAD_REPEAT, S_OK, L"An attempt to repeat something that cannot be repeated - for example a*+ ",
         false},
        {"regex code without a message", [] { throw boost::regex_error(boost::regex_constants::error_empty); },
         IDS_REGEX_ERROR, S_OK,
         L"Regular expression error: " + ExceptionWhatW(boost::regex_error(boost::regex_constants::error_empty)),
         false},
        {"allocation", [] { throw std::bad_alloc(); }, IDS_STD_EXCEPTION, S_OK,
         L"A standard exception occurred: " + ExceptionWhatW(std::bad_alloc()), false},
        {"long what", [longWhat] { throw std::runtime_error(longWhat); }, IDS_STD_EXCEPTION, S_OK,
         L"A standard exception occurred: " + std::wstring(255, L'w'), false},
        {"ATL", [] { ATL::AtlThrow(E_OUTOFMEMORY); }, IDS_ATL_EXCEPTION, E_OUTOFMEMORY,
         L"An ATL exception occurred: " + HrText(E_OUTOFMEMORY), false},
        {"anything else", [] { throw 42; }, IDS_UNKNOWN_EXCEPTION, S_OK, L"An unknown exception occurred", false},
    };
}

// Takes the record as CSimpleErr, so one check serves all three record types; the control handle
// has to be compared separately.
void ExpectRecord(const GuardCase& c, const CSimpleErr& err)
{
    EXPECT_EQ(c.id, err.m_id);
    EXPECT_EQ(c.hr, err.m_hr);
    EXPECT_EQ(c.text, err.m_text);
}

TEST(InvokeCapturingError, FillsEveryRecordTypeFromEveryKindOfException)
{
    for (const GuardCase& c : GuardCases()) {
        SCOPED_TRACE(c.name);
        // Starts with an old error so that the row that returns normally proves the record is
        // cleared and not merely left alone.
        CSimpleErr simple(IDS_INTERNAL_ERROR, L"stale");
        InvokeCapturingError(simple, c.body);
        ExpectRecord(c, simple);

        my::CException exception(IDS_INTERNAL_ERROR, L"stale");
        InvokeCapturingError(exception, c.body);
        ExpectRecord(c, exception);

        // Starts with a handle other than kCtrl, so a row without a control must reset it to null.
        my::CCtrlException ctrl(reinterpret_cast<HWND>(0x99), IDS_INTERNAL_ERROR);
        InvokeCapturingError(ctrl, c.body);
        ExpectRecord(c, ctrl);
        EXPECT_EQ(c.keepsCtrl ? kCtrl : nullptr, ctrl.m_ctrl);
    }
}

TEST(InvokeCapturingError, CapturesAMissingTextOfTheErrorThrownInTheBody)
{
    CSimpleErr err;
    // No string has the id 64999, so building the exception itself throws the missing-string
    // error, and that one is captured in place of the intended id.
    InvokeCapturingError(err, [] { throw my::CException(64999); });
    EXPECT_EQ(IDS_RESOURCE_STRING_MISSING, err.m_id);
}

TEST(CaptureEdgeException, AnswersTheRecordsHresultOrTheLayersDefault)
{
    // Throws the argument with its own type and asks for the HRESULT inside the handler, because
    // current_exception returns null once no exception is being handled.
    const auto caught = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return CaptureEdgeException(std::current_exception());
        }
    };
    EXPECT_EQ(E_ACCESSDENIED, caught(ATL::CAtlException(E_ACCESSDENIED)));
    EXPECT_EQ(E_NOINTERFACE, caught(my::CException(IDS_FAILED_CREATE_COM_OBJECT, E_NOINTERFACE, L"X")));
    // This exception carries no HRESULT. Passing its S_OK on would tell the caller that the call
    // succeeded, so E_FAIL is answered.
    EXPECT_EQ(E_FAIL, caught(my::CException(IDS_TERMINATED_BY_USER)));
    // The captured record of a bad_alloc holds S_OK, yet the answer is the specific out-of-memory
    // code and not the general E_FAIL.
    EXPECT_EQ(E_OUTOFMEMORY, caught(std::bad_alloc()));
    EXPECT_EQ(E_FAIL, caught(my::CException(0)));
}

TEST(CaptureEdgeException, IsWhatWindowProceduresAndComMethodsReachOnceInstalled)
{
    // The default handler would answer E_FAIL for our own exception.
    const auto previous = ATL::AtlSetCaughtExceptionHandler(nullptr);
    InstallEdgeExceptionHandler();
    // E_NOTIMPL differs from the default handler's E_FAIL, so the result shows which handler ran.
    const HRESULT hr = ATL::AtlGuardComMethod(
        []() -> HRESULT { throw my::CException(IDS_FAILED_CREATE_COM_OBJECT, E_NOTIMPL, L"X"); });
    // Puts the earlier handler back so that later tests do not depend on whether this one ran.
    ATL::AtlSetCaughtExceptionHandler(previous);
    EXPECT_EQ(E_NOTIMPL, hr);
}

TEST(ThrowFunctions, BuildTheirMessage)
{
    // Each row pins the id, the HRESULT and the order of the arguments in the text. A message with
    // a detail placeholder but no detail keeps its separator, so plain ThrowError ends in two line
    // breaks. The combo box code is printed in lower-case hex: 0xFFFF gives ffff.
    const GuardCase cases[] = {
        {"terminated", [] { ThrowTerminated(); }, IDS_TERMINATED_BY_USER, S_OK, L"Terminated by user"},
        {"error", [] { ThrowError(IDS_INTERNAL_ERROR); }, IDS_INTERNAL_ERROR, S_OK, L"Internal error\n\n"},
        {"error text", [] { ThrowErrorText(IDS_BUFFER_OVERRUN, L"t"); }, IDS_BUFFER_OVERRUN, S_OK,
         L"Buffer overrun\n\nt"},
        {"error hr", [] { ThrowErrorHr(IDS_RESOURCE_DATA_MISSING, E_FAIL, L"PNG", L"#5"); }, IDS_RESOURCE_DATA_MISSING,
         E_FAIL, L"Resource data is missing - " + HrText(E_FAIL) + L"\n\n[PNG] #5"},
        {"resource address", [] { ThrowResourceAddressError(L"PNG", L"#5"); }, IDS_FAILED_GET_RESOURCE_DATA_ADDRESS,
         S_OK, L"Failed to get the address of resource data\n\n[PNG] #5"},
        {"internal", [] { ThrowInternalError(L"f\ncase"); }, IDS_INTERNAL_ERROR, S_OK, L"Internal error\n\nf\ncase"},
        {"cast", [] { ThrowCastError(L"a", L"b", L"1"); }, IDS_CAST_ERROR, S_OK, L"Cast error a to b: 1"},
        {"com create", [] { ThrowComCreateError(E_NOINTERFACE, L"C"); }, IDS_FAILED_CREATE_COM_OBJECT, E_NOINTERFACE,
         L"Failed to create a COM object - " + HrText(E_NOINTERFACE) + L"\n\nC"},
        {"overrun", [] { ThrowBufferOverrun(L"x"); }, IDS_BUFFER_OVERRUN, S_OK, L"Buffer overrun\n\nx"},
        {"ctrl text", [] { ThrowCtrlTextError(-5); }, IDS_FAILED_GET_CONTROL_TEXT, S_OK,
         L"Failed to get the text of control -5"},
        {"format", [] { ThrowNumberFormatInvalid(L"1x"); }, IDS_NUMBER_FORMAT_INVALID, S_OK,
         L"Not a valid number: 1x"},
        {"small", [] { ThrowNumberTooSmall(L"-1"); }, IDS_NUMBER_TOO_SMALL, S_OK, L"The number is too small: -1"},
        {"large", [] { ThrowNumberTooLarge(L"9"); }, IDS_NUMBER_TOO_LARGE, S_OK, L"The number is too large: 9"},
        {"name", [] { ThrowUnknownName(L"T", L"n"); }, IDS_UNKNOWN_NAME, S_OK, L"Unknown name T::n"},
        {"value", [] { ThrowUnknownValue(L"T", L"7"); }, IDS_UNKNOWN_VALUE, S_OK, L"Unknown value T::7"},
        {"key exists", [] { ThrowKeyExists(L"C", L"k"); }, IDS_KEY_ALREADY_EXISTS, S_OK,
         L"The key already exists in C: k"},
        {"key missing", [] { ThrowKeyNotFound(L"C", L"k"); }, IDS_KEY_NOT_FOUND, S_OK,
         L"The key was not found in C: k"},
        {"value missing", [] { ThrowValueNotFound(L"C", L"v"); }, IDS_VALUE_NOT_FOUND, S_OK,
         L"The value was not found in C: v"},
        {"combo box", [] { ThrowComboBoxError(0xFFFF); }, IDS_FAILED_SHOW_COMMON_COMBOBOX, S_OK,
         L"Failed to show the common combo box: ffff"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSimpleErr err;
        InvokeCapturingError(err, c.body);
        ExpectRecord(c, err);
    }
}

TEST(ThrowFunctions, ClipboardErrorCarriesTheLastWin32Error)
{
    CSimpleErr err;
    // The error code is set inside the body, right before the throwing call, so that no other API
    // call can overwrite it in between.
    InvokeCapturingError(err, [] {
        ::SetLastError(ERROR_ACCESS_DENIED);
        ThrowOpenClipboardError();
    });
    EXPECT_EQ(IDS_FAILED_OPEN_CLIPBOARD, err.m_id);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), err.m_hr);
}

// Runs a conversion and returns the captured text. A conversion that passes gives id 0 and an
// empty text, so the caller's comparison with a message then fails.
template <class T>
std::wstring CastError(T convert)
{
    CSimpleErr err;
    InvokeCapturingError(err, convert);
    EXPECT_TRUE(err.m_id == 0 || err.m_id == IDS_CAST_ERROR);
    return err.m_text;
}

TEST(NarrowingConversions, PassWhatFitsAndNameTypesAndValueOtherwise)
{
    // The conversions are tried at their limits: the largest int passes, and one more, 2147483648,
    // is refused with both type names and the value in the text.
    EXPECT_EQ(2147483647, SizeToInt(2147483647u));
    EXPECT_EQ(L"Cast error size_t to int: 2147483648", CastError([] { SizeToInt(2147483648u); }));
    EXPECT_EQ(4294967295u, SizeToDword(4294967295u));
    // One above the largest DWORD. The value exists as a size_t only where that type has 64 bits,
    // which these tests require.
    EXPECT_EQ(L"Cast error size_t to DWORD: 4294967296", CastError([] { SizeToDword(4294967296u); }));
    EXPECT_EQ(4294967295u, CheckedSizeToUint(4294967295u));
    EXPECT_EQ(L"Cast error size_t to UINT: 4294967296", CastError([] { CheckedSizeToUint(4294967296u); }));
    EXPECT_EQ(L"Cast error size_t to ULONG: 18446744073709551615", CastError([] { SizeToUlong(SIZE_MAX); }));
    EXPECT_EQ(0u, LongLongToSize(0));
    // A negative count is refused; a plain cast would turn it into a huge size.
    EXPECT_EQ(L"Cast error LONGLONG to size_t: -1", CastError([] { LongLongToSize(-1); }));
    EXPECT_EQ(INT64_MAX, ULongLongToLongLong(static_cast<ULONGLONG>(INT64_MAX)));
    // 1 << 63 is INT64_MAX + 1, the first value that a cast would turn negative.
    EXPECT_EQ(L"Cast error ULONGLONG to LONGLONG: 9223372036854775808",
              CastError([] { ULongLongToLongLong(1ull << 63); }));
    // The whole unsigned 16-bit range fits, not just the values up to 32767.
    EXPECT_EQ(65535, IntToWord(65535));
    EXPECT_EQ(L"Cast error INT to WORD: 65536", CastError([] { IntToWord(65536); }));
    EXPECT_EQ(L"Cast error INT to WORD: -1", CastError([] { IntToWord(-1); }));
}

}  // namespace
