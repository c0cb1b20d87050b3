#pragma once

#include "settings/UISetting.h"
#include "settings/XmlDocument.h"
#include "uikit/menus/NamedIdMap.h"

// The mouse actions of the "UI" section: "Click", "DblClk" and "LongPush"
// push actions, then "Drag". A push action holds "Flags", "Type" and "Cmd",
// the command by its symbolic name (empty for no command).

struct CPushActionReadContext
{
    CSimpleErr& err;
    const CNamedIdMap& menuIds;
};

struct CPushActionWriteContext
{
    CXmlDocument& doc;
    const CNamedIdMap& menuIds;
};

// Each value is stored right after it is read.
bool ReadPushActions(const CPushActionReadContext& context, IXMLDOMNode* parent, const std::wstring& name,
                     CMouseActionSetting& actions);
bool ReadPushAction(const CPushActionReadContext& context, IXMLDOMNode* parent, const std::wstring& name,
                    CPushAction& action);
bool WritePushActions(const CPushActionWriteContext& context, IXMLDOMNode* parent, const std::wstring& name,
                      const CMouseActionSetting& actions);
// A command without a name fails with IDS_VALUE_NOT_FOUND; the element is
// then not attached.
bool WritePushAction(const CPushActionWriteContext& context, IXMLDOMNode* parent, const std::wstring& name,
                     const CPushAction& action);
