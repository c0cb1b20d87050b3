#pragma once

#include "settings/SettingContext.h"
#include "settings/XmlExchange.h"

// The settings file's two sides of the one-list exchange (XmlExchange.h).
// Besides the values they know the file's version, whose gates skip what an
// older file lacks, and the command names that shortcut keys and mouse
// actions are stored by. Where an older file holds other elements instead,
// the section has a reading overload for CSettingIn of its own.

struct CSettingIn : CXmlIn
{
    explicit CSettingIn(CSettingReader& settingReader) : CXmlIn{settingReader.Err()}, reader(settingReader) {}

    // The members only from version on; an older file lacks them and their
    // values keep what they held.
    template <class Members>
    bool Since(DWORD version, Members members)
    {
        return reader.m_version < version || members();
    }
    bool Accels(IXMLDOMNode* node, const std::wstring& name, CAccels& accels);
    bool PushActions(IXMLDOMNode* node, const std::wstring& name, CMouseActionSetting& actions);
    bool SearchTexts(IXMLDOMNode* node, const std::wstring& name, fvt::CSearchTexts& list);

    CSettingReader& reader;
};

struct CSettingOut : CXmlOut
{
    explicit CSettingOut(CSettingWriter& settingWriter) : CXmlOut{settingWriter.m_doc}, writer(settingWriter) {}

    // This program writes every version's members.
    template <class Members>
    bool Since(DWORD, Members members)
    {
        return members();
    }
    bool Accels(IXMLDOMNode* node, const std::wstring& name, const CAccels& accels);
    bool PushActions(IXMLDOMNode* node, const std::wstring& name, const CMouseActionSetting& actions);
    bool SearchTexts(IXMLDOMNode* node, const std::wstring& name, const fvt::CSearchTexts& list);

    CSettingWriter& writer;
};
