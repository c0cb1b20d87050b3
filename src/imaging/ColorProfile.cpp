/*
 * Finds, opens and describes the colour profiles that images are converted with. A source resolves
 * a profile name once, from the display or from the installed profiles, and opens it into a
 * CColorProfile. Opening reads the profile into memory, hands those bytes to Windows colour
 * management, then parses the description tag for the name; a profile without a readable
 * description fails to open. Sources are shared between threads, so a source's lock covers both
 * the resolving and the opening.
 */
#include "imaging/ColorProfile.h"

#include "atl/AtlFile.h"
#include "foundation/LastError.h"
#include "imaging/ByteReading.h"
#include "imaging/Img.h"
#include "foundation/Strings.h"
#include "resources/strings/imaging.h"

#include <algorithm>

namespace {

constexpr TAGTYPE kDescriptionTag = 0x64657363;  // 'desc'

// The first four bytes of a tag's data name its layout. The size test comes first because shorter
// data would be read past its end; case is ignored.
bool HasTypeSignature(const std::vector<BYTE>& data, const char* signature)
{
    return data.size() >= 4 && _strnicmp(reinterpret_cast<const char*>(data.data()), signature, 4) == 0;
}

// The ICC version 2 text description: an ASCII count (with its NUL) at byte
// 8, the text from byte 12. Bytes are widened without sign extension.
HRESULT ParseTextDescription(const std::vector<BYTE>& data, std::wstring& name)
{
    if (data.size() < 13)
        return E_FAIL;
    const uint32_t count = ReadBigEndian32(&data[8]);
    // A count of 0 has no text, not even its NUL: a broken profile, not a
    // reason to throw out of the sources, which never throw.
    if (count == 0 || static_cast<ULONGLONG>(count) + 10 >= data.size())
        return E_FAIL;
    // The count includes the NUL, so a count of 5 copies the four bytes 12 to 15. The check above
    // then needs at least 16 bytes of data, which lets through a text whose final NUL is cut off.
    name.assign(data.begin() + 12, data.begin() + 12 + (count - 1));
    return S_OK;
}

// The ICC version 4 multi-localised text: records of language, country,
// length and offset; the English record, else the first. UTF-16 big-endian.
HRESULT ParseLocalizedDescription(const std::vector<BYTE>& data, std::wstring& name)
{
    if (data.size() < 16)
        return E_FAIL;
    const uint32_t records = ReadBigEndian32(&data[8]);
    const uint32_t recordSize = ReadBigEndian32(&data[12]);
    // Records start at byte 16 and are recordSize apart, so two records of 12 bytes need 40 bytes
    // of data. The product is taken in 64 bits, as it could wrap in 32 and let a huge count pass.
    // At least 12 bytes a record keeps the reads of length and offset inside it.
    if (records == 0 || recordSize < 12 || 16 + static_cast<ULONGLONG>(records) * recordSize > data.size())
        return E_FAIL;
    const BYTE* chosen = &data[16];
    for (uint32_t i = 0; i < records; ++i) {
        const BYTE* record = &data[16 + static_cast<size_t>(i) * recordSize];
        // Only the language is compared, so the first English record wins whatever its country.
        if (record[0] == 'e' && record[1] == 'n') {
            chosen = record;
            break;
        }
    }
    const uint32_t length = ReadBigEndian32(chosen + 4);
    const uint32_t offset = ReadBigEndian32(chosen + 8);
    // The offset counts from the start of the tag data, not from the record. An odd length would
    // make the loop below read half a character past the text.
    if (length % 2 != 0 || static_cast<ULONGLONG>(offset) + length > data.size())
        return E_FAIL;
    name.clear();
    for (uint32_t i = 0; i < length; i += 2)
        name.push_back(static_cast<wchar_t>((data[offset + i] << 8) | data[offset + i + 1]));
    // Cuts the name at an embedded NUL; without one, find gives npos and the minimum keeps the
    // whole name.
    name.resize(std::min(name.size(), name.find(L'\0')));
    return S_OK;
}

std::wstring GetColorDirectory()
{
    DWORD size = 0;
    ::GetColorDirectoryW(nullptr, nullptr, &size);
    if (size == 0)
        return {};
    // The size is in bytes. The extra character stays NUL whatever the call writes within that
    // size, so the find below has a terminator to stop at.
    std::wstring directory(size / sizeof(wchar_t) + 1, L'\0');
    if (!::GetColorDirectoryW(nullptr, directory.data(), &size))
        return {};
    directory.resize(directory.find(L'\0'));
    return directory;
}

std::wstring ProfilePath(const std::wstring& name)
{
    if (name.find(L'\\') != std::wstring::npos)
        return name;
    std::wstring path = GetColorDirectory();
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/' && path.back() != L':')
        path += L'\\';
    return path + name;
}

}  // namespace

CColorProfile::~CColorProfile()
{
    Close();
}

HRESULT CColorProfile::Open(const std::wstring& name)
{
    Close();
    ATL::CAtlFile file;
    HRESULT hr =
        file.Create(ProfilePath(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (FAILED(hr))
        return hr;
    hr = ReadFileToBuffer(file, m_bytes);
    if (FAILED(hr))
        return hr;
    return OpenBytes();
}

HRESULT CColorProfile::OpenMemory(const BYTE* bytes, size_t count)
{
    Close();
    m_bytes.assign(bytes, bytes + count);
    return OpenBytes();
}

HRESULT CColorProfile::Close()
{
    m_bytes.clear();
    if (!m_handle)
        return S_FALSE;
    if (!::CloseColorProfile(m_handle))
        return LastErrorOrFail();
    m_handle = nullptr;
    return S_OK;
}

HRESULT CColorProfile::OpenBytes()
{
    // The structure points into m_bytes, which therefore has to be filled before this call.
    PROFILE profile = {PROFILE_MEMBUFFER, m_bytes.data(), static_cast<DWORD>(m_bytes.size())};
    m_handle = ::OpenColorProfileW(&profile, PROFILE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    // Failures from here on leave the handle open; the next Close, from the destructor or another
    // open, releases it.
    if (!m_handle)
        return LastErrorOrFail();
    m_profileHeader = {};
    if (!::GetColorProfileHeader(m_handle, &m_profileHeader)) {
        const HRESULT hr = LastErrorHresult();
        if (FAILED(hr))
            return hr;
    }
    std::wstring name;
    const HRESULT hr = ReadDescription(name);
    if (FAILED(hr))
        return hr;
    m_name = name;
    return S_OK;
}

HRESULT CColorProfile::ReadDescription(std::wstring& name) const
{
    DWORD size = 0;
    // The first call passes no buffer and only asks for the size, so its result is ignored and a
    // size of 0 stands for failure.
    BOOL reference = FALSE;
    ::GetColorProfileElement(m_handle, kDescriptionTag, 0, &size, nullptr, &reference);
    if (size == 0)
        return LastErrorOrFail();
    std::vector<BYTE> data(size);
    if (!::GetColorProfileElement(m_handle, kDescriptionTag, 0, &size, data.data(), &reference))
        return LastErrorOrFail();
    data.resize(std::min<size_t>(size, data.size()));
    // The same tag holds either layout, so the type signature in the data, not the tag, picks the
    // parser.
    if (HasTypeSignature(data, "desc"))
        return ParseTextDescription(data, name);
    if (HasTypeSignature(data, "mluc"))
        return ParseLocalizedDescription(data, name);
    return E_FAIL;
}

CColorProfileSource::CColorProfileSource(Kind kind, uint32_t colorSpace) : m_kind(kind), m_colorSpace(colorSpace)
{
}

std::wstring CColorProfileSource::ResolvePath() const
{
    if (m_kind == DISPLAY) {
        std::wstring path;
        HDC screen = ::GetDC(nullptr);
        if (screen) {
            if (FAILED(GetDeviceIcmProfile(screen, path)))
                path.clear();
            ::ReleaseDC(nullptr, screen);
        }
        return path;
    }
    // These are bare file names in order of preference, which Open later looks up in the colour
    // directory.
    if (m_colorSpace == kColorSpaceCmyk)
        return FindStandardProfileName(m_colorSpace, {L"JapanStandard.icc", L"RSWOP.icm"});
    if (m_colorSpace == kColorSpaceRgb)
        return FindStandardProfileName(m_colorSpace, {L"sRGB Color Space Profile.icm"});
    // Another colour space has no standard profile here; GetProfile turns the empty path into its
    // not-found error.
    return {};
}

std::shared_ptr<CColorProfile> CColorProfileSource::GetProfile(bool throwOnFailure)
{
    // Held through the opening, so threads that ask at the same time wait and then share one
    // profile.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_profile)
        return m_profile;
    // An id of 0 means that no attempt has failed yet; after a failure the lookup is skipped and
    // the recorded error answers.
    if (m_err.m_id == 0) {
        if (m_path.empty())
            m_path = ResolvePath();
        if (m_path.empty()) {
            m_err.Set(IDS_ICM_DEFAULT_COLOR_PROFILE_NOT_FOUND, UIntToWString(m_colorSpace));
        } else {
            auto profile = std::make_shared<CColorProfile>();
            const HRESULT hr = profile->Open(m_path);
            if (SUCCEEDED(hr))
                return m_profile = profile;
            m_err.SetHr(IDS_ICM_FAILED_OPEN_COLOR_PROFILE, hr);
        }
    }
    if (throwOnFailure)
        throw my::CException(m_err);
    return nullptr;
}

CSimpleErr CColorProfileSource::GetErr() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Returned by value, so the caller's copy does not depend on the lock.
    return m_err;
}

CColorProfileSource& StandardRgbProfileSource()
{
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive together.
    static CColorProfileSource source(CColorProfileSource::STANDARD, kColorSpaceRgb);
    return source;
}

CColorProfileSource& StandardCmykProfileSource()
{
    static CColorProfileSource source(CColorProfileSource::STANDARD, kColorSpaceCmyk);
    return source;
}

CColorProfileSource& DisplayProfileSource()
{
    static CColorProfileSource source(CColorProfileSource::DISPLAY, kColorSpaceRgb);
    return source;
}

std::shared_ptr<CColorProfile> GetDisplayProfile()
{
    if (auto profile = DisplayProfileSource().GetProfile(false))
        return profile;
    return StandardRgbProfileSource().GetProfile(false);
}

std::wstring FindStandardProfileName(uint32_t colorSpace, const std::vector<std::wstring>& preferred)
{
    ENUMTYPEW filter = {};
    filter.dwSize = sizeof(filter);
    filter.dwVersion = ENUM_TYPE_VERSION;
    // Names the one field of the filter to match on; the rest are ignored.
    filter.dwFields = ET_DATACOLORSPACE;
    filter.dwDataColorSpace = colorSpace;
    CStringList installed;
    if (FAILED(EnumColorProfileNames(filter, installed)))
        return {};
    for (const std::wstring& name : preferred) {
        for (const std::wstring& candidate : installed) {
            // Preferred names form the outer loop, so their order decides, not the order of
            // installation. Equal sizes are required so that a longer name with the same beginning
            // does not match.
            if (candidate.size() == name.size() && EqualsNoCase(candidate.c_str(), name.c_str(), name.size()))
                return name;
        }
    }
    return installed.empty() ? std::wstring() : installed.front();
}

HRESULT EnumColorProfileNames(ENUMTYPEW& filter, CStringList& names)
{
    names.clear();
    DWORD size = 0;
    DWORD count = 0;
    ::EnumColorProfilesW(nullptr, &filter, nullptr, &size, &count);
    if (size == 0)
        return S_FALSE;
    // The size is in bytes but is used as a count of characters, so the buffer is larger than
    // needed. The zeros left at its end terminate the list of strings.
    std::vector<wchar_t> buffer(size + 2, L'\0');
    if (!::EnumColorProfilesW(nullptr, &filter, reinterpret_cast<BYTE*>(buffer.data()), &size, &count))
        return LastErrorOrFail();
    ParseMultiStringW(names, buffer.data());
    return S_OK;
}

HRESULT GetDeviceIcmProfile(HDC dc, std::wstring& path)
{
    DWORD size = MAX_PATH;
    std::vector<wchar_t> buffer(size);
    if (!::GetICMProfileW(dc, &size, buffer.data())) {
        // MAX_PATH is only a first guess. When it is too small the call stores the needed size,
        // and one retry uses it.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
            return E_FAIL;
        buffer.assign(size, L'\0');
        if (!::GetICMProfileW(dc, &size, buffer.data()))
            return E_FAIL;
    }
    // Copies up to the first NUL, so the unused rest of the buffer stays out of the path.
    path.assign(buffer.data());
    return S_OK;
}
