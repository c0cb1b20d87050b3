/*
 * Reads and writes push actions through one pair of templates, so both directions share the
 * element names and their order. The public functions wrap the context's error object or document
 * in a CXmlIn or CXmlOut and pass it as Io; from there the path is the same. The chains of && stop
 * at the first part that fails, and that false is returned to the caller.
 */
#include "settings/PushActionElements.h"

#include "settings/AccelElements.h"
#include "settings/XmlExchange.h"

namespace {

// The command by its symbolic name, the empty text for none.
template <class Io, class Action>
bool ExchangePushAction(Io& io, const CNamedIdMap& menuIds, IXMLDOMNode* parent, const std::wstring& name,
                        Action& action)
{
    // Command 0 bypasses the name map both ways: it is written as the empty text, and the empty
    // text is read back as 0.
    const auto format = [&](WORD cmd) { return cmd == 0 ? std::wstring() : LookupCommandName(menuIds, cmd); };
    const auto parse = [&](const std::wstring& text) {
        return text.empty() ? WORD{0} : LookupCommandId(menuIds, text);
    };
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.template Flags<fvt::PushActionFlags>(node, L"Flags", action.Flags) &&
               io.Enum(node, L"Type", action.Type) && io.Coded(node, L"Cmd", action.Cmd, format, parse);
    });
}

// Actions is deduced, so that one body serves the const object of a write and the mutable one of a
// read.
template <class Io, class Actions>
bool ExchangePushActions(Io& io, const CNamedIdMap& menuIds, IXMLDOMNode* parent, const std::wstring& name,
                         Actions& actions)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // When reading, a failure in DblClk leaves LongPush and Drag untouched while Click keeps
        // its new value.
        return ExchangePushAction(io, menuIds, node, L"Click", actions.Click) &&
               ExchangePushAction(io, menuIds, node, L"DblClk", actions.DblClk) &&
               ExchangePushAction(io, menuIds, node, L"LongPush", actions.LongPush) &&
               io.Enum(node, L"Drag", actions.Drag);
    });
}

}  // namespace

bool ReadPushActions(const CPushActionReadContext& context, IXMLDOMNode* parent, const std::wstring& name,
                     CMouseActionSetting& actions)
{
    CXmlIn in{context.err};
    return ExchangePushActions(in, context.menuIds, parent, name, actions);
}

bool ReadPushAction(const CPushActionReadContext& context, IXMLDOMNode* parent, const std::wstring& name,
                    CPushAction& action)
{
    CXmlIn in{context.err};
    return ExchangePushAction(in, context.menuIds, parent, name, action);
}

bool WritePushActions(const CPushActionWriteContext& context, IXMLDOMNode* parent, const std::wstring& name,
                      const CMouseActionSetting& actions)
{
    CXmlOut out{context.doc};
    return ExchangePushActions(out, context.menuIds, parent, name, actions);
}

bool WritePushAction(const CPushActionWriteContext& context, IXMLDOMNode* parent, const std::wstring& name,
                     const CPushAction& action)
{
    CXmlOut out{context.doc};
    return ExchangePushAction(out, context.menuIds, parent, name, action);
}
