#include "document/LoadFailureText.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include <gtest/gtest.h>

#include <wincodec.h>

#include <filesystem>

namespace {

std::wstring Text(UINT id)
{
    std::wstring text;
    LoadResourceString(text, id);
    return text;
}

CSimpleErr Cause(UINT id, HRESULT hr, const wchar_t* text)
{
    CSimpleErr cause;
    cause.m_id = id;
    cause.m_hr = hr;
    cause.m_text = text;
    return cause;
}

// The plain reason follows from the kind of the cause: the decoders' "not
// mine", the platform's file errors, a size the program refuses, and any
// other decoder error as a damaged picture.
TEST(LoadFailureText, SaysWhyByTheKindOfTheCause)
{
    const struct
    {
        const char* name;
        CSimpleErr cause;
        UINT reason;
    } cases[] = {
        {"no decoder", Cause(IDS_WIC_FAILED_CREATE_DECODER_STREAM, E_NOTIMPL, L"x"), IDS_LOAD_REASON_NO_DECODER},
        {"gone", Cause(IDS_FAILED_OPEN_FILE, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), L"x"), IDS_LOAD_REASON_GONE},
        {"folder gone", Cause(IDS_FAILED_OPEN_FILE, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), L"x"),
         IDS_LOAD_REASON_GONE},
        {"denied", Cause(IDS_FAILED_OPEN_FILE, E_ACCESSDENIED, L"x"), IDS_LOAD_REASON_DENIED},
        {"in use", Cause(IDS_FAILED_OPEN_FILE, HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), L"x"),
         IDS_LOAD_REASON_IN_USE},
        {"locked", Cause(IDS_FAILED_READ_FILE, HRESULT_FROM_WIN32(ERROR_LOCK_VIOLATION), L"x"), IDS_LOAD_REASON_IN_USE},
        {"disk", Cause(IDS_FAILED_READ_STREAM, HRESULT_FROM_WIN32(ERROR_CRC), L"x"), IDS_LOAD_REASON_UNREADABLE},
        {"too large", Cause(IDS_IMAGE_TOO_LARGE, S_OK, L"x"), IDS_LOAD_REASON_TOO_LARGE},
        {"decoder failed", Cause(IDS_LIBPNG_ERROR, S_OK, L"x"), IDS_LOAD_REASON_DAMAGED},
        {"WIC refused", Cause(IDS_WIC_FAILED_CREATE_DECODER_STREAM, WINCODEC_ERR_BADHEADER, L"x"),
         IDS_LOAD_REASON_DAMAGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring text = fvt::LoadFailureText(L"a.webp", c.cause);
        EXPECT_EQ(text, L"Fotiva could not show a.webp.\n" + Text(c.reason) + L"\n\nDetails: x")
            << std::filesystem::path(text).string();
    }
}

// The details keep the cause's whole text on one line; the placeholder,
// which stands under the file's name, leaves the line with the name out.
TEST(LoadFailureText, KeepsTheDetailsOnOneLineAndThePlaceholderWithoutTheName)
{
    const CSimpleErr cause = Cause(IDS_LIBPNG_ERROR, S_OK, L"libpng error\nat CImageDecoderLibPng::ReadFrame()\n\n");
    const std::wstring text = fvt::LoadFailureText(L"sub/p.png", cause);
    EXPECT_TRUE(text.ends_with(L"\n\nDetails: libpng error - at CImageDecoderLibPng::ReadFrame()"))
        << std::filesystem::path(text).string();
    const std::wstring placeholder = fvt::LoadFailurePlaceholderText(text);
    EXPECT_EQ(placeholder, text.substr(text.find(L'\n') + 1));
    EXPECT_EQ(placeholder.find(L"sub/p.png"), std::wstring::npos);
    EXPECT_TRUE(placeholder.starts_with(Text(IDS_LOAD_REASON_DAMAGED)));
}

}  // namespace
