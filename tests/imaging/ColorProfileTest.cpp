/*
 * Follows colour data from ICC profile bytes through WIC colour contexts to the context that a
 * loaded image carries. Most tests start from the standard RGB profile as a known good input. The
 * description tests append new tag data to a copy of its bytes and open the result from memory.
 * The fill tests hand small solid frames to a loader, then look at the context and pixels that
 * come out. Whether a CMYK profile is installed differs between machines, so the CMYK checks ask
 * the standard source first.
 */
#include "imaging/ColorProfile.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "ImagingTestUtil.h"
#include "imaging/ImgFill.h"
#include "imaging/WicColorContext.h"
#include "imaging/WicImgLoader.h"
#include "imaging/WicSources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using ATL::CComPtr;
using fvt_test::ThrownId;

// An ASSERT cannot be used in a function that returns a value, so a missing profile is reported
// here and still returned as null. Callers assert the result before they use it.
std::shared_ptr<CColorProfile> StandardRgb()
{
    auto profile = StandardRgbProfileSource().GetProfile(false);
    EXPECT_TRUE(profile) << "the test prefix has an sRGB profile";
    return profile;
}

// Overwrites four bytes in place, highest first, so the vector must already reach at + 4. The
// value 28 is stored as 00 00 00 1C.
void PutBigEndian32(std::vector<BYTE>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

uint32_t GetBigEndian32(const std::vector<BYTE>& bytes, size_t at)
{
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
}

// A copy of the profile whose description tag points at the given data.
std::vector<BYTE> WithDescription(std::vector<BYTE> profile, const std::vector<BYTE>& description)
{
    // ICC tag data starts on a four-byte boundary. A profile of 3145 bytes gains three zeros, and
    // the new data starts at 3148.
    while (profile.size() % 4)
        profile.push_back(0);
    const uint32_t offset = static_cast<uint32_t>(profile.size());
    profile.insert(profile.end(), description.begin(), description.end());
    // The first header field holds the size of the whole profile, so it has to be rewritten once
    // the data is appended.
    PutBigEndian32(profile, 0, static_cast<uint32_t>(profile.size()));
    const uint32_t tags = GetBigEndian32(profile, 128);
    for (uint32_t i = 0; i < tags; ++i) {
        // The tag count ends the first 132 bytes, and each table entry after it takes 12:
        // signature, offset, size. Entry 2 starts at 132 + 24 = 156.
        const size_t entry = 132 + 12 * static_cast<size_t>(i);
        if (GetBigEndian32(profile, entry) == 0x64657363) {  // 'desc'
            // Only the table entry is redirected. The old description bytes stay where they are,
            // so the offsets of the other tags remain right.
            PutBigEndian32(profile, entry + 4, offset);
            PutBigEndian32(profile, entry + 8, static_cast<uint32_t>(description.size()));
        }
    }
    return profile;
}

// Builds a multi-localized text tag with one en-US record: a 16-byte head, a 12-byte record, then
// the text as big-endian UTF-16.
std::vector<BYTE> LocalizedText(const std::wstring& text)
{
    std::vector<BYTE> data = {'m', 'l', 'u', 'c', 0, 0, 0, 0};
    data.resize(28);
    PutBigEndian32(data, 8, 1);
    PutBigEndian32(data, 12, 12);
    data[16] = 'e';
    data[17] = 'n';
    data[18] = 'U';
    data[19] = 'S';
    // The length is in bytes, not characters: the 11 characters of "Test v4 RGB" give 22. The text
    // offset below counts from the start of the tag, 16 + 12 = 28.
    PutBigEndian32(data, 20, static_cast<uint32_t>(text.size() * 2));
    PutBigEndian32(data, 24, 28);
    for (wchar_t c : text) {
        data.push_back(static_cast<BYTE>(c >> 8));
        data.push_back(static_cast<BYTE>(c));
    }
    return data;
}

TEST(ColorProfile, StandardRgbProfileOpensWithItsDescription)
{
    auto profile = StandardRgb();
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->GetName().empty());
    EXPECT_GT(profile->GetBytes().size(), 128u);
    EXPECT_EQ(profile->GetProfileHeader().phDataColorSpace, kColorSpaceRgb);
    // This compares pointers, so a second request must return the same object and not an equal
    // copy.
    EXPECT_EQ(StandardRgbProfileSource().GetProfile(false), profile);
    EXPECT_EQ(GetDisplayProfile() != nullptr, true);
    EXPECT_EQ(FindStandardProfileName(kColorSpaceRgb, {L"sRGB Color Space Profile.icm"}),
              L"sRGB Color Space Profile.icm");
}

TEST(ColorProfile, BareNamesAreLookedUpInTheColourDirectory)
{
    // The only candidate does not exist, so a non-empty answer shows that the lookup falls back to
    // another RGB profile.
    const std::wstring installed = FindStandardProfileName(kColorSpaceRgb, {L"No Such Profile.icm"});
    ASSERT_FALSE(installed.empty());
    CColorProfile profile;
    EXPECT_EQ(profile.Open(installed), S_OK);
    EXPECT_FALSE(profile.GetName().empty());
    EXPECT_TRUE(FAILED(profile.Open(L"No Such Profile.icm")));
    // The lookup by name and the profile source must agree on whether there is a CMYK profile,
    // which can be checked with or without one.
    EXPECT_EQ(FindStandardProfileName(kColorSpaceCmyk, {L"RSWOP.icm"}).empty(),
              !StandardCmykProfileSource().GetProfile(false));
}

TEST(ColorProfile, SourceResolvesOnceForConcurrentLoads)
{
    CColorProfileSource source(CColorProfileSource::STANDARD, kColorSpaceRgb);
    std::vector<std::shared_ptr<CColorProfile>> results(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the vector is sized beforehand, so the results
    // need no lock and the references stay valid.
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&source, &result = results[i]] { result = source.GetProfile(false); });
    for (std::thread& thread : threads)
        thread.join();
    // Without this check, eight null results would compare equal and pass.
    ASSERT_TRUE(results[0]);
    for (const auto& result : results)
        EXPECT_EQ(result, results[0]);
}

TEST(ColorProfile, MissingStandardProfileIsRecordedForGood)
{
    CColorProfileSource grey(CColorProfileSource::STANDARD, kColorSpaceGray);
    EXPECT_FALSE(grey.GetProfile(false));
    EXPECT_EQ(grey.GetErr().m_id, IDS_ICM_DEFAULT_COLOR_PROFILE_NOT_FOUND);
    // The message names the colour space by its signature in decimal: 1196573017 is 0x47524159,
    // the ASCII letters GRAY.
    EXPECT_NE(grey.GetErr().m_text.find(L"1196573017"), std::wstring::npos);
    // The flag selects how the failure is reported: false returned null above, true throws the
    // recorded error.
    EXPECT_EQ(ThrownId([&] { grey.GetProfile(true); }), IDS_ICM_DEFAULT_COLOR_PROFILE_NOT_FOUND);

    // No CMYK profile is installed here.
    if (!StandardCmykProfileSource().GetProfile(false)) {
        // 1129142603 is 0x434D594B, the ASCII letters CMYK.
        EXPECT_NE(StandardCmykProfileSource().GetErr().m_text.find(L"1129142603"), std::wstring::npos);
    }
}

TEST(ColorProfile, OpensVersion4DescriptionsAndRefusesEmptyOnes)
{
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    const std::vector<BYTE> bytes = rgb->GetBytes();

    // Only the description tag changes to the newer type; the version field in the profile header
    // stays as it was.
    CColorProfile v4;
    const auto localized = WithDescription(bytes, LocalizedText(L"Test v4 RGB"));
    ASSERT_EQ(v4.OpenMemory(localized.data(), localized.size()), S_OK);
    EXPECT_EQ(v4.GetName(), L"Test v4 RGB");

    // The older description type has its text length, terminator included, in bytes 8 to 11. Zero
    // there means no name at all, and opening must fail.
    std::vector<BYTE> empty = {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 0};
    empty.resize(90, 0);
    const auto broken = WithDescription(bytes, empty);
    CColorProfile profile;
    EXPECT_EQ(profile.OpenMemory(broken.data(), broken.size()), E_FAIL);

    // Length 3 covers A, 0xE9 and the terminator, so the name has two characters. The object that
    // has just failed to open is used again on purpose.
    std::vector<BYTE> latin = {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 3, 'A', 0xE9, 0};
    latin.resize(90, 0);
    const auto accented = WithDescription(bytes, latin);
    ASSERT_EQ(profile.OpenMemory(accented.data(), accented.size()), S_OK);
    EXPECT_EQ(profile.GetName(), std::wstring(L"A\u00E9"));
}

TEST(ColorProfile, CloseReportsWhetherAHandleWasOpen)
{
    CColorProfile profile;
    EXPECT_EQ(profile.Close(), S_FALSE);
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    ASSERT_EQ(profile.OpenMemory(rgb->GetBytes().data(), rgb->GetBytes().size()), S_OK);
    EXPECT_EQ(profile.GetName(), rgb->GetName());
    EXPECT_EQ(profile.Close(), S_OK);
    EXPECT_TRUE(profile.GetBytes().empty());
    // Closing drops the bytes but keeps the name.
    EXPECT_EQ(profile.GetName(), rgb->GetName());
}

TEST(ColorContext, ReadsProfileAndExifContexts)
{
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    CComPtr<IWICColorContext> context;
    wic::CreateColorContextFromMemory(context, rgb->GetBytes().data(), static_cast<UINT>(rgb->GetBytes().size()));
    auto read = wic::ReadColorContext(context);
    EXPECT_EQ(read->m_type, ColorContextType::PROFILE);
    EXPECT_EQ(read->m_profile, rgb->GetBytes());

    wic::CreateColorContextFromExifColorSpace(context, 2);
    read = wic::ReadColorContext(context);
    EXPECT_EQ(read->m_type, ColorContextType::EXIF);
    EXPECT_EQ(read->m_exifColorSpace, 2u);
}

TEST(ColorContext, DefaultContextsExistForRgbOnly)
{
    CComPtr<IWICColorContext> holder;
    EXPECT_NE(GetSourceOrDefaultColorContext(nullptr, ImgFormat::RGB24, holder), nullptr);
    EXPECT_EQ(ThrownId([&] { GetSourceOrDefaultColorContext(nullptr, ImgFormat::MONOCHROME, holder); }),
              IDS_ICM_FAILED_GET_DEFAULT_COLOR_PROFILE);
}

// Makes a 2 by 2 frame with every byte set to fill and no row padding: 3 bytes per pixel give a
// stride of 6 and 12 bytes in all.
CComPtr<IWICBitmapSource> RawFrame(const GUID& format, UINT pixelBytes, BYTE fill)
{
    CComPtr<IWICBitmapSource> owner;
    fvt_test::RawSource({2, 2, format, 2 * pixelBytes, std::vector<BYTE>(4 * pixelBytes, fill), {}}, owner);
    return owner;
}

TEST(ManagedFill, TargetProfileTravelsWithTheImage)
{
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    struct Case
    {
        const char* name;
        const GUID* format;
        UINT bytes;
    };
    const Case cases[] = {
        {"bgra", &GUID_WICPixelFormat32bppBGRA, 4},
        {"bgr", &GUID_WICPixelFormat24bppBGR, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wic::CImgLoader loader;
        loader.m_formats = 1;
        loader.m_rgbProfile = rgb;
        auto img = loader.LoadFrame(RawFrame(*c.format, c.bytes, 0x40), nullptr, nullptr);
        ASSERT_EQ(img->m_w, 2);
        ASSERT_TRUE(img->m_cc);
        EXPECT_EQ(img->m_cc->m_type, ColorContextType::PROFILE);
        EXPECT_EQ(img->m_cc->m_profile, rgb->GetBytes());
        // A BGR source has no alpha, so the fill must supply an opaque one. The BGRA frame brings
        // its own 0x40 and is left out of this check.
        if (c.bytes == 3) {
            EXPECT_EQ(fvt_test::PixelAt(*img, 1, 1) >> 24, 0xFFu);
        }
    }

    // With this flag the image carries no context, even though a target profile is set.
    wic::CImgLoader plain(wic::CImgLoader::NO_COLOR_CONTEXT);
    plain.m_rgbProfile = rgb;
    EXPECT_FALSE(plain.LoadFrame(RawFrame(GUID_WICPixelFormat24bppBGR, 3, 0), nullptr, nullptr)->m_cc);
}

TEST(ManagedFill, CmykFrameWithoutAnyCmykProfileIsShownUnmanaged)
{
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    // With a CMYK profile installed the frame could be colour managed, and the expectations below
    // would not apply.
    if (StandardCmykProfileSource().GetProfile(false))
        GTEST_SKIP() << "a CMYK profile is installed";
    wic::CImgLoader loader;
    loader.m_formats = 1;
    loader.m_rgbProfile = rgb;
    auto img = loader.LoadFrame(RawFrame(GUID_WICPixelFormat32bppCMYK, 4, 0x40), nullptr, nullptr);
    ASSERT_EQ(img->m_w, 2);
    EXPECT_EQ(fvt_test::PixelAt(*img, 1, 1) >> 24, 0xFFu);
    EXPECT_FALSE(img->m_cc);
}

TEST(ManagedFill, SourceContextIsKeptOnlyForItsColourSpace)
{
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    CComPtr<IWICColorContext> context;
    wic::CreateColorContextFromMemory(context, rgb->GetBytes().data(), static_cast<UINT>(rgb->GetBytes().size()));

    wic::CImgLoader loader;
    // No target profile is set here, so a context on the image can only come from the source.
    // RGBA32 is the one format allowed, which makes the grey frame convert too.
    loader.m_formats = ImgFormatBit(ImgFormat::RGBA32);
    auto colour = loader.LoadFrame(RawFrame(GUID_WICPixelFormat24bppBGR, 3, 1), context, nullptr);
    ASSERT_TRUE(colour->m_cc);
    EXPECT_EQ(colour->m_cc->m_profile, rgb->GetBytes());
    // An RGB profile does not describe grey samples, so the context is dropped although the pixels
    // end up as RGBA32.
    auto grey = loader.LoadFrame(RawFrame(GUID_WICPixelFormat8bppGray, 1, 1), context, nullptr);
    EXPECT_EQ(grey->m_format, ImgFormat::RGBA32);
    EXPECT_FALSE(grey->m_cc);
}

TEST(ManagedFill, MonochromeTargetIsRefused)
{
    auto rgb = StandardRgb();
    ASSERT_TRUE(rgb);
    CComPtr<IWICColorContext> target;
    wic::CreateColorContextFromMemory(target, rgb->GetBytes().data(), static_cast<UINT>(rgb->GetBytes().size()));
    CImg img(ImgFormat::MONOCHROME, 0, 0);
    auto source = RawFrame(GUID_WICPixelFormat24bppBGR, 3, 1);
    EXPECT_EQ(ThrownId([&] { img.ReadSourceManaged(target, source, nullptr, WICBitmapTransformRotate0, nullptr); }),
              IDS_WIC_UNKNOWN_FORMAT);
}

TEST(CopyChannels, RefusesBytesOutsideThePixelOrDifferentSizes)
{
    CImg img(ImgFormat::RGBA32, 2, 2);
    img.AllocBits();
    HRESULT hr = S_OK;
    auto bgr = RawFrame(GUID_WICPixelFormat24bppBGR, 3, 9);
    // The byte ranges are inclusive and count from 0. A BGR pixel has bytes 0 to 2, so byte 3 lies
    // outside it.
    EXPECT_EQ(ThrownId([&] { wic::CopyChannels(bgr, 3, 3, img, 3, 3); }, &hr), IDS_WIC_FAILED_COPY_COLOR_CHANNELS);
    EXPECT_EQ(hr, E_INVALIDARG);
    // 1 by 4 has as many pixels as 2 by 2, so comparing pixel counts would not be enough to refuse
    // it.
    CImg turned(ImgFormat::RGBA32, 1, 4);
    turned.AllocBits();
    EXPECT_EQ(ThrownId([&] { wic::CopyChannels(bgr, 0, 0, turned, 0, 0); }), IDS_WIC_FAILED_COPY_COLOR_CHANNELS);
    // Source bytes 1 and 2 go to bytes 0 and 1 of each target pixel; byte 2 must keep its zero.
    wic::CopyChannels(bgr, 1, 2, img, 0, 1);
    EXPECT_EQ(img.m_bits[0], 9);
    EXPECT_EQ(img.m_bits[1], 9);
    EXPECT_EQ(img.m_bits[2], 0);
}

}  // namespace
