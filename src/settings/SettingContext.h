#pragma once

#include "settings/Accel.h"
#include "settings/SettingFields.h"
#include "settings/XmlDocument.h"
#include "uikit/menus/NamedIdMap.h"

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
