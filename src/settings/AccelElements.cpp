/*
 * Carries shortcut keys between CAccel objects and XML elements, with the command stored by name.
 * Writing and reading run through the same ExchangeAccel template, given a CXmlOut or a CXmlIn, so
 * both directions share the element names and their order. The two lookup functions translate
 * between command ids and names on the way, and reading can then complete a key from a list of
 * templates.
 */
#include "settings/AccelElements.h"

#include "resources/strings/foundation.h"
#include "settings/ListElements.h"
#include "settings/XmlExchange.h"

namespace {

constexpr wchar_t kAccelItem[] = L"Accel";
constexpr wchar_t kTemplatesName[] = L"AccelTemplates";

// "fVirt", "key" and the command by its symbolic name.
template <class Io, class Accel>
bool ExchangeAccel(Io& io, const CNamedIdMap& table, IXMLDOMNode* parent, const std::wstring& itemName,
                   Accel& accel)
{
    const auto format = [&](WORD id) { return LookupCommandName(table, id); };
    const auto parse = [&](const std::wstring& name) { return LookupCommandId(table, name); };
    // The chain stops at the first field that fails, so cmd is reached only after fVirt and key
    // went through.
    return io.Element(parent, itemName, [&](IXMLDOMNode* node) {
        return io.Byte(node, L"fVirt", accel.fVirt) && io.Word(node, L"key", accel.key) &&
               io.Coded(node, L"cmd", accel.cmd, format, parse);
    });
}

}  // namespace

const std::wstring& LookupCommandName(const CNamedIdMap& table, WORD id)
{
    // The map is keyed by name, so finding an id takes a scan; if two names share an id, the first
    // in map order is returned. The result refers into the table and must not outlive it.
    for (const auto& [name, entryId] : table.GetMap()) {
        if (entryId == id)
            return name;
    }
    throw my::CException(IDS_VALUE_NOT_FOUND, table.GetName(), ToDecString(id));
}

WORD LookupCommandId(const CNamedIdMap& table, const std::wstring& name)
{
    const auto found = table.GetMap().find(name);
    if (found == table.GetMap().end())
        throw my::CException(IDS_KEY_NOT_FOUND, table.GetName(), name);
    return found->second;
}

bool AppendXmlAccels(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName, const CAccels& accels,
                     const CNamedIdMap& table)
{
    return WriteListItems(doc, parent, listName, accels.size(), [&](IXMLDOMNode* list, size_t index) {
        // An empty slot counts as written, so it adds no element and does not stop the list.
        return !accels[index] || AppendXmlAccel(doc, list, kAccelItem, *accels[index], table);
    });
}

bool AppendXmlAccel(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& itemName, const CAccel& accel,
                    const CNamedIdMap& table)
{
    CXmlOut out{doc};
    return ExchangeAccel(out, table, parent, itemName, accel);
}

bool ReadXmlAccels(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName, CAccels& accels,
                   const CNamedIdMap& table, const CAccels* templates)
{
    return ReadListElement(err, parent, listName, kAccelItem, accels,
                           [&](CSimpleErr& itemErr, IXMLDOMNode* item, CAccel& accel) {
                               return ReadXmlAccel(itemErr, item, std::wstring(), accel, table, templates);
                           });
}

bool ReadXmlAccel(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& itemName, CAccel& accel,
                  const CNamedIdMap& table, const CAccels* templates)
{
    CXmlIn in{err};
    if (!ExchangeAccel(in, table, parent, itemName, accel))
        return false;
    if (!templates)
        return true;
    // The search uses the command id just read, so it has to follow ExchangeAccel. When it fails,
    // accel may already hold the key that was read.
    const CAccel* found = templates->FindCommand(accel.cmd);
    if (!found) {
        err.Set(IDS_KEY_NOT_FOUND, kTemplatesName, ToDecString(accel.cmd));
        return false;
    }
    accel.Assign(*found);
    return true;
}
