#pragma once

#include "settings/Accel.h"
#include "uikit/NamedIdMap.h"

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

    // The names from menu 143 and the templates from accelerator table 144 of
    // the program module, each template named after the first record of its
    // command in allCommands when given. Throws 53627 for a missing resource.
    void Load(const CAccels* allCommands);

    // "MenuIDs": symbolic command names to ids.
    CNamedIdMap m_menuIds{L"MenuIDs"};
    // The default shortcut keys, carrying their commands' menu paths.
    CAccels m_accelTemplates;
};

// The published instance; throws 53602 while none is published.
const CCommandNames& GetCommandNames();
