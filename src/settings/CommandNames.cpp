/*
 * Loads the command names, command templates and default keys from resources and offers one object
 * through a global pointer. The pointer does not own the object, so whoever calls Publish has to
 * keep it alive; its destructor withdraws it. Get returns null before Publish, while
 * GetCommandNames throws.
 */
#include "settings/CommandNames.h"

#include "atl/AtlModule.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "resources/Accelerators.h"
#include "resources/Menus.h"
#include "resources/strings/foundation.h"

namespace {


const CCommandNames* g_commandNames = nullptr;

// Destroys the menu on every way out of Load, also when an exception is thrown. Copying is deleted
// because two holders would destroy the same menu twice.
class CMenuHolder
{
public:
    explicit CMenuHolder(HMENU menu) : m_menu(menu) {}
    ~CMenuHolder()
    {
        if (m_menu)
            DestroyMenu(m_menu);
    }
    CMenuHolder(const CMenuHolder&) = delete;
    CMenuHolder& operator=(const CMenuHolder&) = delete;

    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};

}  // namespace

CCommandNames::~CCommandNames()
{
    // An object that was replaced by a later Publish must not withdraw its successor.
    if (g_commandNames == this)
        g_commandNames = nullptr;
}

const CCommandNames* CCommandNames::Get()
{
    return g_commandNames;
}

void CCommandNames::Publish()
{
    g_commandNames = this;
}

void CCommandNames::Load(const CAccels* allCommands)
{
    const CMenuHolder menu(LoadMenuW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(IDR_COMMAND_NAMES)));
    if (!menu.Get())
        throw my::CException(IDS_RESOURCE_DATA_MISSING, LastErrorHresult(), L"MENU", ToDecString(IDR_COMMAND_NAMES));
    CollectMenuTexts(m_menuIds, menu.Get());
    if (allCommands)
        m_commandTemplates.Assign(*allCommands);
    m_defaultKeys.LoadResource(IDR_DEFAULT_KEYS, allCommands, false);
}

const CCommandNames& GetCommandNames()
{
    if (!g_commandNames)
        ThrowInternalError(L"GetCommandNames before the global resources");
    return *g_commandNames;
}
