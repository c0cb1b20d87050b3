/*
 * Keeps one non-owning pointer to the published settings; scopes replace and restore it, so nested
 * scopes must end in reverse order and the settings must outlive their scope.
 */
#include "settings/CurrentSetting.h"

#include "foundation/ErrorGuard.h"

namespace {

CSetting* g_current = nullptr;

}  // namespace

CSetting& GetCurrentSetting()
{
    if (!g_current)
        ThrowInternalError(L"no current settings are published");
    return *g_current;
}

bool HasCurrentSetting()
{
    return g_current != nullptr;
}

CCurrentSettingScope::CCurrentSettingScope(CSetting& setting) : m_previous(g_current)
{
    g_current = &setting;
}

CCurrentSettingScope::~CCurrentSettingScope()
{
    g_current = m_previous;
}
