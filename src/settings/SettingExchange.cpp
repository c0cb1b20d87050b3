/*
 * Forwards shortcut keys, mouse actions and search texts from the settings exchange to the element
 * functions of each kind. Reading passes on the error object and writing the document; keys and
 * mouse actions also get the command map of the reader or writer.
 */
#include "settings/SettingExchange.h"

#include "settings/AccelElements.h"
#include "settings/PushActionElements.h"
#include "settings/SearchTextElements.h"

bool CSettingIn::Accels(IXMLDOMNode* node, const std::wstring& name, CAccels& accels)
{
    // The templates are the reader's optional ones and may be null; the writing side has no
    // counterpart.
    return ReadXmlAccels(err, node, name, accels, reader.m_menuIds, reader.m_templates);
}

bool CSettingIn::PushActions(IXMLDOMNode* node, const std::wstring& name, CMouseActionSetting& actions)
{
    return ReadPushActions({err, reader.m_menuIds}, node, name, actions);
}

bool CSettingIn::SearchTexts(IXMLDOMNode* node, const std::wstring& name, fvt::CSearchTexts& list)
{
    return ReadSearchTextList(err, node, name, list);
}

bool CSettingOut::Accels(IXMLDOMNode* node, const std::wstring& name, const CAccels& accels)
{
    return AppendXmlAccels(doc, node, name, accels, writer.m_menuIds);
}

bool CSettingOut::PushActions(IXMLDOMNode* node, const std::wstring& name, const CMouseActionSetting& actions)
{
    return WritePushActions({doc, writer.m_menuIds}, node, name, actions);
}

bool CSettingOut::SearchTexts(IXMLDOMNode* node, const std::wstring& name, const fvt::CSearchTexts& list)
{
    return WriteSearchTextList(doc, node, name, list);
}
