#pragma once

#include "foundation/Exception.h"
#include "foundation/FileBuffer.h"

#include <windows.h>
#include <icm.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A holder of a name.
class CNameImpl
{
public:
    const std::wstring& GetName() const { return m_name; }

protected:
    std::wstring m_name;
};

// An ICC profile opened through Windows colour management: its bytes, handle,
// header and description.
class CColorProfile : public CNameImpl
{
public:
    CColorProfile() = default;
    ~CColorProfile();
    CColorProfile(const CColorProfile&) = delete;
    CColorProfile& operator=(const CColorProfile&) = delete;

    // A bare file name is looked up in the colour directory; a name with a
    // backslash is a path.
    virtual HRESULT Open(const std::wstring& name);
    virtual HRESULT OpenMemory(const BYTE* bytes, size_t count);
    // S_OK when a handle was closed, S_FALSE when none was open. Empties the
    // bytes; the name and header stay.
    virtual HRESULT Close();

    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    const PROFILEHEADER& GetProfileHeader() const { return m_profileHeader; }
    HPROFILE GetHandle() const { return m_handle; }

private:
    HRESULT OpenBytes();
    HRESULT ReadDescription(std::wstring& name) const;

    std::vector<BYTE> m_bytes;
    HPROFILE m_handle = nullptr;
    PROFILEHEADER m_profileHeader = {};
};

// One profile that the system converts into, resolved and opened once. The
// first failure is kept for good. Load workers ask from several threads.
class CColorProfileSource
{
public:
    enum Kind : int32_t { STANDARD = 0, DISPLAY = 1 };

    CColorProfileSource(Kind kind, uint32_t colorSpace);
    CColorProfileSource(const CColorProfileSource&) = delete;
    CColorProfileSource& operator=(const CColorProfileSource&) = delete;

    // Empty on failure, or with throwOnFailure the recorded error thrown.
    std::shared_ptr<CColorProfile> GetProfile(bool throwOnFailure);
    CSimpleErr GetErr() const;

private:
    std::wstring ResolvePath() const;

    const Kind m_kind;
    const uint32_t m_colorSpace;
    mutable std::mutex m_lock;  // guards the three fields below
    CSimpleErr m_err;
    std::wstring m_path;
    std::shared_ptr<CColorProfile> m_profile;
};

// The process-wide sources: the standard RGB and CMYK profiles and the
// display's profile.
CColorProfileSource& StandardRgbProfileSource();
CColorProfileSource& StandardCmykProfileSource();
CColorProfileSource& DisplayProfileSource();

// The display's profile, else the standard RGB one; may be empty. Never throws.
std::shared_ptr<CColorProfile> GetDisplayProfile();

// The installed profile of the colour space that matches the first preferred
// name (ignoring case), else the first installed one; empty when none.
std::wstring FindStandardProfileName(uint32_t colorSpace, const std::vector<std::wstring>& preferred);

// Installed profile names matching the filter: S_OK, S_FALSE for none, or
// the failure.
HRESULT EnumColorProfileNames(ENUMTYPEW& filter, CStringList& names);

// The profile path of a device context: S_OK or E_FAIL.
HRESULT GetDeviceIcmProfile(HDC dc, std::wstring& path);
