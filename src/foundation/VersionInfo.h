#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A module's version resource as loaded.
class CVersionInfo
{
public:
    // Throws IDS_FAILED_GET_VERSION_INFORMATION_SIZE when the module has no
    // version block, IDS_VERSION_INFORMATION_MISSING when it cannot be read.
    void Load(const std::wstring& modulePath);

    std::wstring m_path;
    std::vector<BYTE> m_block;
};

// The first non-empty value of prefix + translation + suffix over the block's
// translations, cut at its first NUL; IDS_VERSION_INFORMATION_VALUE_MISSING or
// IDS_VERSION_INFORMATION_VALUE_EMPTY otherwise.
std::wstring GetVersionInfoString(const CVersionInfo& info, const std::wstring& prefix, const std::wstring& suffix);

// The "ProductVersion" value as count numbers split at "." and ","; missing
// components are 0, an unreadable one throws IDS_VERSION_INFORMATION_INVALID.
std::vector<UINT32> GetProductVersion(const CVersionInfo& info, size_t count);

// An unsigned decimal with decimals implied places ("1.5" with 3 gives 1500,
// extra places cut); false when the text has another form, the number does not
// fit 32 bits or decimals is negative.
bool ParseVersion(const std::wstring& text, int decimals, UINT32& number);
