#pragma once

#include "settings/Accel.h"
#include "settings/XmlDocument.h"
#include "uikit/menus/NamedIdMap.h"

// Shortcut keys in the settings file: an "Accel" element per key holding
// "fVirt" (2 hex digits), "key" (4 hex digits) and "cmd", the command's
// symbolic name from the command-name table, so that a stored key survives
// a change of command numbers.

// Throws IDS_VALUE_NOT_FOUND (table name, id) when no entry has the id.
const std::wstring& LookupCommandName(const CNamedIdMap& table, WORD id);
// Throws IDS_KEY_NOT_FOUND (table name, name) when the name is not in the
// table.
WORD LookupCommandId(const CNamedIdMap& table, const std::wstring& name);

// The list element is attached only when every key was written.
bool AppendXmlAccels(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName, const CAccels& accels,
                     const CNamedIdMap& table);
bool AppendXmlAccel(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& itemName, const CAccel& accel,
                    const CNamedIdMap& table);

// A list of the settings file (ListElements.h: a key that cannot be read is
// skipped and reported). With templates each key takes menu path,
// description and index from the template of its command, and a command
// without template fails with IDS_KEY_NOT_FOUND ("AccelTemplates", the id).
bool ReadXmlAccels(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName, CAccels& accels,
                   const CNamedIdMap& table, const CAccels* templates);
bool ReadXmlAccel(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& itemName, CAccel& accel,
                  const CNamedIdMap& table, const CAccels* templates);
