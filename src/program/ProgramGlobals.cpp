/*
 * Fills the optional with the libraries' start-up steps; emplace first destroys any globals it
 * already held.
 */
#include "program/ProgramGlobals.h"

#include "commands/startup/CommandInitOpen.h"
#include "settings/NamedValueLists.h"
#include "uikit/messages/UikitGlobals.h"

void BuildProgramGlobals(std::optional<CStartupGlobals>& globals)
{
    globals.emplace(std::initializer_list<CGlobalsStep>{
        kFoundationGlobals,
        kUikitGlobals,
        kSettingsGlobals,
        kCommandsGlobals,
    });
}
