/*
 * Builds a real CGlobalResources for each test and checks what it makes out of the string and menu
 * resources: the commands with their menu paths, the published command names and default keys, and
 * the texts and tips. The object can be reached through a static Get while it lives. The fixture
 * therefore owns it through a pointer that a test can reset early, to see the global access end
 * with it.
 */
#include "app/GlobalResources.h"
#include "resources/strings/app.h"

#include "AppTestSupport.h"
#include "foundation/Exception.h"
#include "resources/CommandIds.h"
#include "settings/AccelElements.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class GlobalResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GLOBAL_TEXTS();
        m_resources = std::make_unique<CGlobalResources>();
    }

    std::unique_ptr<CGlobalResources> m_resources;
};

// Walks the submenus recursively and counts the items that carry a command. An item with a submenu
// counts only through its contents, and separators have id 0 and are left out. A bad menu handle
// counts 0, since GetMenuItemCount then gives -1 and the loop does not start.
int CountCommandItems(HMENU menu)
{
    int count = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (const HMENU sub = GetSubMenu(menu, i))
            count += CountCommandItems(sub);
        else if (GetMenuItemID(menu, i) != 0)
            ++count;
    }
    return count;
}

}  // namespace

TEST_F(GlobalResources, NameEveryMainMenuCommandOnceByItsPathInMenuOrder)
{
    const CAccels& commands = m_resources->GetCommands();
    const CAccel* loupeIn = commands.FindCommand(ID_LOUPE_RATE_IN);
    ASSERT_NE(loupeIn, nullptr);
    EXPECT_EQ(loupeIn->m_menuPath, L"View > + Rate > Zoom in");
    EXPECT_EQ(commands.FindCommand(ID_ZOOM_IN)->m_menuPath, L"View > Rate > Zoom in");
    EXPECT_EQ(commands.front()->cmd, ID_FILE_OPEN);
    EXPECT_EQ(commands.front()->m_menuPath, L"File > Open...");

    // A single dropped menu item would make the two counts differ, and a command listed twice
    // fails the set insertion below.
    EXPECT_EQ(static_cast<int>(commands.size()), CountCommandItems(m_resources->GetMainMenu()));
    std::set<WORD> seen;
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_TRUE(seen.insert(commands[i]->cmd).second) << commands[i]->cmd;
        EXPECT_EQ(commands[i]->m_index, i);
    }
    EXPECT_LT(commands.FindCommand(ID_FILE_OPEN)->m_index, commands.FindCommand(ID_EDIT_CUT)->m_index);
    EXPECT_LT(commands.FindCommand(ID_TRANSITION_RIPPLE_FADE)->m_index,
              commands.FindCommand(ID_TRANSITION_RANDOM)->m_index);
}

TEST_F(GlobalResources, PublishTheCommandNamesWithAllCommandsAsTemplatesAndTheDefaultKeysApart)
{
    EXPECT_EQ(CGlobalResources::Get(), m_resources.get());
    const CCommandNames& names = GetCommandNames();
    EXPECT_EQ(&names, &m_resources->GetCommandNames());
    EXPECT_EQ(names.m_commandTemplates, m_resources->GetCommands());
    ASSERT_EQ(names.m_defaultKeys.size(), 54u);
    EXPECT_EQ(names.m_defaultKeys.FindCommand(ID_FILE_OPEN)->m_menuPath, L"File > Open...");
    EXPECT_EQ(names.m_menuIds.GetName(), L"MenuIDs");

    // The reference taken above must not be used past this reset; both static getters have to
    // return null from here on.
    m_resources.reset();
    EXPECT_EQ(CGlobalResources::Get(), nullptr);
    EXPECT_EQ(CCommandNames::Get(), nullptr);
}

TEST_F(GlobalResources, AKeyForACommandWithoutDefaultKeyReads)
{
    const CCommandNames& names = m_resources->GetCommandNames();
    ASSERT_EQ(names.m_defaultKeys.FindCommand(ID_SPOTLIGHT), nullptr);
    CXmlDocument doc;
    // The value 09 is FVIRTKEY (1) plus FCONTROL (8), and 0053 is read as hexadecimal 0x53, the S
    // key, so this is Ctrl+S. The XML has no menu path and the command is not among the default
    // keys, so the path checked at the end has to come from the names passed to the reader.
    ASSERT_TRUE(doc.LoadXml(L"<R><Accels><Accel><fVirt>09</fVirt><key>0053</key><cmd>SPOTLIGHT</cmd></Accel>"
                            L"</Accels></R>"));
    CXmlNodePtr root;
    ASSERT_TRUE(doc.SelectNode(L"R", root));
    CAccels read;
    CSimpleErr err;
    ASSERT_TRUE(ReadXmlAccels(err, root, L"Accels", read, names.m_menuIds, &names.m_commandTemplates)) << err.m_text;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->cmd, ID_SPOTLIGHT);
    EXPECT_EQ(read[0]->key, 0x53);
    EXPECT_EQ(read[0]->m_menuPath, L"Effect > Spotlight [right-click for settings...]");
}

TEST_F(GlobalResources, HoldTheTextsAndTheTipsInIdOrder)
{
    EXPECT_EQ(m_resources->GetText(CGlobalResources::TEXT_OK), L"OK");
    EXPECT_EQ(m_resources->GetText(CGlobalResources::TEXT_COUNT_SEPARATOR), L", ");
    EXPECT_EQ(m_resources->GetText(CGlobalResources::TEXT_TIP_OPEN), L"\"");
    EXPECT_EQ(m_resources->GetText(CGlobalResources::TEXT_FAVORITE_FOLDER), L"Select the folder to keep favorites in");
    // Covers each id below TEXT_COUNT, so an id added without its string fails here and prints its
    // number.
    for (int i = 0; i < CGlobalResources::TEXT_COUNT; ++i)
        EXPECT_FALSE(m_resources->GetText(static_cast<CGlobalResources::Text>(i)).empty()) << i;

    const auto& tips = m_resources->GetTips();
    ASSERT_EQ(tips.size(), 8u);
    // The tips are sorted by their id, so begin is the lowest id and rbegin the highest.
    EXPECT_EQ(tips.begin()->first, IDS_TIP_CONTEXT_MENU);
    EXPECT_EQ(tips.begin()->second, L"Right-click to show the context menu");
    EXPECT_EQ(tips.rbegin()->second, L"Press and hold an image to show it at its original size");
}
