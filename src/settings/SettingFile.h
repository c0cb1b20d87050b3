#pragma once

#include "settings/Accel.h"
#include "settings/Setting.h"
#include "settings/XmlDocument.h"
#include "uikit/menus/NamedIdMap.h"

#include <string>

class CMsg;

// a.b.c.d packed with a in the top byte, so packed versions compare as
// numbers.
constexpr DWORD MakeVersion(BYTE a, BYTE b, BYTE c, BYTE d)
{
    return (DWORD{a} << 24) | (DWORD{b} << 16) | (DWORD{c} << 8) | DWORD{d};
}

// The format this program writes.
constexpr DWORD SettingFileVersion = MakeVersion(1, 0, 8, 0);

// A settings file with every list full is below 1 MiB; a larger one is
// refused before parsing.
constexpr ULONGLONG kMaxSettingFileBytes = 16ull << 20;

// One read of the settings file. The section readers record their failure
// in m_doc.m_err and compare m_version with their version gates. Shortcut
// keys and mouse actions name their commands through menuIds; templates,
// when given, complete the read shortcut keys.
class CSettingReader
{
public:
    explicit CSettingReader(const CNamedIdMap& menuIds, const CAccels* templates = nullptr)
        : m_menuIds(menuIds), m_templates(templates)
    {
    }
    CSettingReader(const CSettingReader&) = delete;
    CSettingReader& operator=(const CSettingReader&) = delete;

    CSimpleErr& Err() { return m_doc.m_err; }
    // The file's version is at least a.b.c.d.
    bool IsAtLeast(BYTE a, BYTE b, BYTE c, BYTE d) const { return m_version >= MakeVersion(a, b, c, d); }

    CXmlDocument m_doc;
    DWORD m_version = MakeVersion(1, 0, 0, 0);
    const CNamedIdMap& m_menuIds;
    const CAccels* m_templates;
};

// One write of the settings file.
class CSettingWriter
{
public:
    explicit CSettingWriter(const CNamedIdMap& menuIds) : m_menuIds(menuIds) {}
    CSettingWriter(const CSettingWriter&) = delete;
    CSettingWriter& operator=(const CSettingWriter&) = delete;

    CXmlDocument m_doc;
    const CNamedIdMap& m_menuIds;
};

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
