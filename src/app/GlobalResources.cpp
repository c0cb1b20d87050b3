#include "app/GlobalResources.h"

#include "atl/AtlModule.h"

namespace {

constexpr UINT kNamesMenu = 143;
constexpr UINT kMainMenu = 144;
constexpr UINT kFirstTip = 40001;
constexpr UINT kLastTip = 40008;

CGlobalResources* g_globalResources = nullptr;

HMENU LoadAppMenu(UINT id)
{
    return LoadMenuW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(id));
}

}  // namespace

const UINT CGlobalResources::kTextIds[TEXT_COUNT] = {183, 184, 185, 186, 216, 217, 218, 174, 175,
                                                     176, 177, 178, 179, 181, 182, 238, 236, 237};

CGlobalResources::CGlobalResources()
    : m_namesMenu(LoadAppMenu(kNamesMenu)), m_mainMenu(LoadAppMenu(kMainMenu))
{
    if (m_mainMenu) {
        m_commands.NameCommandsFromMenu(m_mainMenu.get(), L"", L" > ");
        m_commands.Renumber();
    }
    m_commandNames.Load(&m_commands);
    for (int i = 0; i < TEXT_COUNT; ++i)
        m_texts[i].SetId(kTextIds[i]);
    for (UINT id = kFirstTip; id <= kLastTip; ++id)
        m_tips[id] = CResString(id).Get();
    m_commandNames.Publish();
    g_globalResources = this;
}

CGlobalResources::~CGlobalResources()
{
    if (g_globalResources == this)
        g_globalResources = nullptr;
}

CGlobalResources* CGlobalResources::Get()
{
    return g_globalResources;
}
