/*
 * Fills one process-wide object in its constructor and hands it out through a plain pointer. The
 * command list is named from the main menu and renumbered before the command names load from it;
 * texts and tips follow. The pointer is set last, so a constructor that throws leaves it
 * unchanged.
 */
#include "app/GlobalResources.h"

#include "atl/AtlModule.h"
#include "resources/Menus.h"
#include "resources/strings/app.h"
#include "resources/strings/settings.h"
#include "resources/strings/view.h"

namespace {

CGlobalResources* g_globalResources = nullptr;

HMENU LoadAppMenu(UINT id)
{
    return LoadMenuW(ATL::_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(id));
}

}  // namespace

// Must keep the order of the Text enum, since both share one index: TEXT_OK is 7, and entry 7 is
// IDS_BAND_OK.
const UINT CGlobalResources::kTextIds[TEXT_COUNT] = {
    IDS_FAVORITE_FOLDER_NAME, IDS_BOOKMARK_FOLDER_NAME, IDS_DATABASE_FOLDER_NAME, IDS_SPECIAL_FIRST_NAMES,
    IDS_ROWS_SUFFIX,          IDS_WHEEL_ZOOM_HINT,      IDS_SAMPLE_FILE_NAME,     IDS_BAND_OK,
    IDS_NO_MARGIN,            IDS_PIXEL_SUFFIX,         IDS_COUNT_FOLDER,         IDS_COUNT_FILE,
    IDS_COUNT_SEPARATOR,      IDS_CREATING_FILE_LIST,   IDS_GETTING_FILE_ATTRIBUTES, IDS_SELECT_FAVORITE_FOLDER,
    IDS_TIP_OPEN,             IDS_TIP_CLOSE,            IDS_COUNT_FOLDERS,        IDS_COUNT_FILES};

CGlobalResources::CGlobalResources()
    : m_namesMenu(LoadAppMenu(IDR_COMMAND_NAMES)), m_mainMenu(LoadAppMenu(IDR_MAIN_MENU))
{
    if (m_mainMenu) {
        m_commands.NameCommandsFromMenu(m_mainMenu.get(), L"", L" > ");
        m_commands.Renumber();
    }
    m_commandNames.Load(&m_commands);
    for (int i = 0; i < TEXT_COUNT; ++i)
        m_texts[i].SetId(kTextIds[i]);
    // Relies on the tip ids being consecutive; both ends are included.
    for (UINT id = IDS_TIP_CONTEXT_MENU; id <= IDS_TIP_LONG_PUSH; ++id)
        m_tips[id] = CResString(id).Get();
    m_commandNames.Publish();
    g_globalResources = this;
}

CGlobalResources::~CGlobalResources()
{
    // Another instance may have published itself since; its pointer stays.
    if (g_globalResources == this)
        g_globalResources = nullptr;
}

CGlobalResources* CGlobalResources::Get()
{
    return g_globalResources;
}
