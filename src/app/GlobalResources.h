#pragma once

#include "document/Doc.h"
#include "foundation/ResString.h"
#include "render/textures/RenderResources.h"
#include "settings/Accel.h"
#include "settings/CommandNames.h"

#include <array>
#include <map>
#include <memory>
#include <string>

// What the whole process shares, loaded once before any window: the menus
// 143 and 144, the command names and the list of all commands, the device
// resources of the renderers, the frequent texts and the tips. Reachable
// through Get() while it lives. User-interface thread only.
class CGlobalResources : public fvt::CDocDeviceObjects
{
public:
    // The cached texts, in load order.
    enum Text : int {
        TEXT_FAVORITE,
        TEXT_BOOKMARK,
        TEXT_DB,
        TEXT_SPECIAL_FIRST,
        TEXT_ROWS,
        TEXT_WHEEL_ZOOM,
        TEXT_SAMPLE_FILE,
        TEXT_OK,
        TEXT_NO_MARGIN,
        TEXT_PIXEL,
        TEXT_FOLDER,
        TEXT_FILE,
        TEXT_COUNT_SEPARATOR,
        TEXT_CREATING_LIST,
        TEXT_GET_ATTRIBUTES,
        TEXT_FAVORITE_FOLDER,
        TEXT_TIP_OPEN,
        TEXT_TIP_CLOSE,
        TEXT_FOLDERS,
        TEXT_FILES,
        TEXT_COUNT
    };
    static const UINT kTextIds[TEXT_COUNT];

    // Loads everything but the shaders and publishes itself. A missing picture
    // or text throws.
    CGlobalResources();
    ~CGlobalResources();
    CGlobalResources(const CGlobalResources&) = delete;
    CGlobalResources& operator=(const CGlobalResources&) = delete;

    // Null while none lives.
    static CGlobalResources* Get();

    void ReleaseDeviceObjects() override { m_render.ReleaseDeviceObjects(); }

    HMENU GetNamesMenu() const { return m_namesMenu.get(); }
    HMENU GetMainMenu() const { return m_mainMenu.get(); }
    const CCommandNames& GetCommandNames() const { return m_commandNames; }
    const CAccels& GetCommands() const { return m_commands; }
    dx::CRenderResources& GetRender() { return m_render; }
    const std::wstring& GetText(Text text) const { return m_texts[text].Get(); }
    const std::map<UINT, std::wstring>& GetTips() const { return m_tips; }

private:
    struct CMenuDestroyer
    {
        void operator()(HMENU menu) const { DestroyMenu(menu); }
    };
    using MenuPtr = std::unique_ptr<std::remove_pointer_t<HMENU>, CMenuDestroyer>;

    MenuPtr m_namesMenu;
    MenuPtr m_mainMenu;
    CAccels m_commands;
    CCommandNames m_commandNames;
    dx::CRenderResources m_render;
    std::array<CResString, TEXT_COUNT> m_texts;
    std::map<UINT, std::wstring> m_tips;
};
