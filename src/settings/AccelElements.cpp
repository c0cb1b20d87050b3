#include "settings/AccelElements.h"

#include "settings/ListElements.h"
#include "settings/XmlValues.h"

namespace {

constexpr UINT kErrKeyNotFound = 53926;
constexpr UINT kErrValueNotFound = 53927;
constexpr wchar_t kAccelItem[] = L"Accel";
constexpr wchar_t kTemplatesName[] = L"AccelTemplates";

}  // namespace

const std::wstring& LookupCommandName(const CNamedIdMap& table, WORD id)
{
    for (const auto& [name, entryId] : table.GetMap()) {
        if (entryId == id)
            return name;
    }
    throw my::CException(kErrValueNotFound, table.GetName(), ToDecString(id));
}

WORD LookupCommandId(const CNamedIdMap& table, const std::wstring& name)
{
    const auto found = table.GetMap().find(name);
    if (found == table.GetMap().end())
        throw my::CException(kErrKeyNotFound, table.GetName(), name);
    return found->second;
}

bool AppendXmlAccels(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName, const CAccels& accels,
                     const CNamedIdMap& table)
{
    return WriteListItems(doc, parent, listName, accels.size(), [&](IXMLDOMNode* list, size_t index) {
        return !accels[index] || AppendXmlAccel(doc, list, kAccelItem, *accels[index], table);
    });
}

bool AppendXmlAccel(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& itemName, const CAccel& accel,
                    const CNamedIdMap& table)
{
    std::wstring command;
    try {
        command = LookupCommandName(table, accel.cmd);
    } catch (const my::CException& e) {
        doc.m_err = e;
        return false;
    }
    CXmlNodePtr element;
    return doc.CreateChildIfNamed(parent, itemName, element) && doc.AppendByte(element, L"fVirt", accel.fVirt) &&
           doc.AppendWord(element, L"key", accel.key) && doc.AppendTextElement(element, L"cmd", command) &&
           doc.AppendChildIfNew(parent, element);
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
    CXmlNodePtr element;
    std::wstring command;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, itemName, element) ||
        !ReadXmlByte(err, element, L"fVirt", accel.fVirt) || !ReadXmlWord(err, element, L"key", accel.key) ||
        !ReadXmlText(err, element, L"cmd", command))
        return false;
    try {
        accel.cmd = LookupCommandId(table, command);
    } catch (const my::CException& e) {
        err = e;
        return false;
    }
    if (!templates)
        return true;
    const CAccel* found = templates->FindCommand(accel.cmd);
    if (!found) {
        err.Set(kErrKeyNotFound, kTemplatesName, ToDecString(accel.cmd));
        return false;
    }
    accel.Assign(*found);
    return true;
}
