#pragma once

#include "settings/Accel.h"
#include "uikit/menus/NamedIdMap.h"

// The command-name table and the shortcut-key templates through which the
// settings file reads and writes shortcut keys and mouse actions. The global
// resources own the one instance and publish it while they live; tests
// publish their own.
class CCommandNames
{
public:
    CCommandNames() = default;
    ~CCommandNames();
    CCommandNames(const CCommandNames&) = delete;
    CCommandNames& operator=(const CCommandNames&) = delete;

    // Null while none is published.
    static const CCommandNames* Get();
    void Publish();

    // The names from the menu IDR_COMMAND_NAMES, the command templates copied
    // from allCommands when given, and the default keys of the accelerator
    // table IDR_DEFAULT_KEYS of the program module, each named after the first
    // record of its command in allCommands.
    // Throws IDS_RESOURCE_DATA_MISSING for a missing resource.
    void Load(const CAccels* allCommands);

    // "MenuIDs": symbolic command names to ids.
    CNamedIdMap m_menuIds{L"MenuIDs"};
    // One record per command of the main menu: the templates that complete
    // the shortcut keys read from the settings file. The default keys cannot
    // serve, since a key for a command without a default key would fail the
    // whole read.
    CAccels m_commandTemplates;
    // The default shortcut keys, carrying their commands' menu paths.
    CAccels m_defaultKeys;
};

// The published instance; throws IDS_INTERNAL_ERROR while none is published.
const CCommandNames& GetCommandNames();
