#pragma once

#include <windows.h>

#include <map>
#include <string>

// Names to command ids; keys compare by their UTF-16 code units, case
// sensitive. The name only appears in error messages.
class CNamedIdMap
{
public:
    explicit CNamedIdMap(std::wstring name) : m_name(std::move(name)) {}

    // A key already there with the same id is fine; with another id it
    // throws IDS_KEY_ALREADY_EXISTS naming the map and the key.
    void Add(const std::wstring& key, WORD id);

    const std::wstring& GetName() const { return m_name; }
    const std::map<std::wstring, WORD>& GetMap() const { return m_map; }

private:
    std::wstring m_name;
    std::map<std::wstring, WORD> m_map;
};

// Adds the text and id of every command item of the menu and its submenus,
// depth first; the texts are taken as they are. An error of Add ends the
// walk, keeping what was added.
void CollectMenuTexts(CNamedIdMap& map, HMENU menu);
