#pragma once

#include <string>

// Names the create-file command proposes: a name that does not exist yet in
// the folder. Both return the name alone; the extension comes without its dot
// and may be empty. Running out of numbers throws IDS_INTERNAL_ERROR.

// The first free one of "base", "base (1)", "base (2)", ...
std::wstring CalcNewFileName(const std::wstring& folder, const std::wstring& base, const std::wstring& extension);

// The first run of digits in the stem replaced by the next free number after
// it (leading zeros are not kept); without digits, CalcNewFileName.
std::wstring CalcNumberedFileName(const std::wstring& folder, const std::wstring& stem,
                                  const std::wstring& extension);
