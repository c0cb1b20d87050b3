#include "settings/PushActionElements.h"

#include "settings/AccelElements.h"
#include "settings/VocabularyElements.h"

bool ReadPushActions(const CPushActionReadContext& context, IXMLDOMNode* parent, const std::wstring& name,
                     CMouseActionSetting& actions)
{
    CXmlNodePtr element;
    return CXmlDocument::SelectChildIfNamed(context.err, parent, name, element) &&
           ReadPushAction(context, element, L"Click", actions.Click) &&
           ReadPushAction(context, element, L"DblClk", actions.DblClk) &&
           ReadPushAction(context, element, L"LongPush", actions.LongPush) &&
           ReadEnumElement(context.err, element, L"Drag", actions.Drag);
}

bool ReadPushAction(const CPushActionReadContext& context, IXMLDOMNode* parent, const std::wstring& name,
                    CPushAction& action)
{
    CXmlNodePtr element;
    std::wstring command;
    if (!CXmlDocument::SelectChildIfNamed(context.err, parent, name, element) ||
        !ReadFlagsElement<fvt::PushActionFlags>(context.err, element, L"Flags", action.Flags) ||
        !ReadEnumElement(context.err, element, L"Type", action.Type) ||
        !ReadXmlText(context.err, element, L"Cmd", command))
        return false;
    try {
        action.Cmd = command.empty() ? 0 : LookupCommandId(context.menuIds, command);
    } catch (const my::CException& e) {
        context.err = e;
        return false;
    }
    return true;
}

bool WritePushActions(const CPushActionWriteContext& context, IXMLDOMNode* parent, const std::wstring& name,
                      const CMouseActionSetting& actions)
{
    CXmlDocument& doc = context.doc;
    CXmlNodePtr element;
    return doc.CreateChildIfNamed(parent, name, element) &&
           WritePushAction(context, element, L"Click", actions.Click) &&
           WritePushAction(context, element, L"DblClk", actions.DblClk) &&
           WritePushAction(context, element, L"LongPush", actions.LongPush) &&
           WriteEnumElement(doc, element, L"Drag", actions.Drag) && doc.AppendChildIfNew(parent, element);
}

bool WritePushAction(const CPushActionWriteContext& context, IXMLDOMNode* parent, const std::wstring& name,
                     const CPushAction& action)
{
    CXmlDocument& doc = context.doc;
    std::wstring command;
    try {
        if (action.Cmd != 0)
            command = LookupCommandName(context.menuIds, action.Cmd);
    } catch (const my::CException& e) {
        doc.m_err = e;
        return false;
    }
    CXmlNodePtr element;
    return doc.CreateChildIfNamed(parent, name, element) &&
           WriteFlagsElement<fvt::PushActionFlags>(doc, element, L"Flags", action.Flags) &&
           WriteEnumElement(doc, element, L"Type", action.Type) &&
           doc.AppendTextElement(element, L"Cmd", command) && doc.AppendChildIfNew(parent, element);
}
