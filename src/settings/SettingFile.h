#pragma once

#include "settings/Setting.h"
#include "settings/SettingContext.h"

#include <algorithm>
#include <string>

class CMsg;

// The format this program writes: a field declared behind a newer version
// gate raises it.
constexpr DWORD SettingFileVersion = std::max(MakeVersion(1, 0, 8, 0), NewestFieldVersion<CSetting>());

// A settings file with every list full is below 1 MiB; a larger one is
// refused before parsing.
constexpr ULONGLONG kMaxSettingFileBytes = 16ull << 20;

// Reads the file into setting in place, section by section: when a read
// fails, the values before the failing one are the file's and the rest keep
// what they held. A list item that cannot be read is skipped and the read
// goes on, then answers false with the skip's report (ListElements.h).
// Either way the values are clamped to their ranges.
bool ReadSettingFile(CSettingReader& reader, CSetting& setting, const std::wstring& path);
// Writes the whole record; the previous file stays untouched unless the
// new one was written completely.
bool WriteSettingFile(CSettingWriter& writer, const CSetting& setting, const std::wstring& path);

// The settings file in folder ("Fotiva64.config").
std::wstring GetSettingFilePath(const std::wstring& folder);

// Start-up: reads the file at path when there is one. A failed read asks
// whether to go on with the settings as far as they were read, a newer file
// whether to go on at all; false when the user declined. keepFile (may be
// null) receives whether the user went on past such a file, which the quit
// must then keep rather than overwrite.
bool LoadSettings(CSetting& setting, const std::wstring& path, CMsg& msg, const CNamedIdMap& menuIds,
                  const CAccels* templates, bool* keepFile = nullptr);
// Quit: creates folder and writes the file at path; throws the write's error.
// With keepFile the file there first moves to its kept name
// ("Fotiva64.config.kept", replacing an older one), so that a file this run
// could not read whole is never lost; IDS_FAILED_WRITE_FILE when it cannot
// move.
void SaveSettings(const CSetting& setting, const std::wstring& folder, const std::wstring& path,
                  const CNamedIdMap& menuIds, bool keepFile = false);
