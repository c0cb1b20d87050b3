/*
 * Checks that accelerator keys survive a trip through XML. AppendXmlAccels writes each record with
 * its command as a name, and ReadXmlAccels turns the name back into an id through the same table.
 * The fixture supplies that table and a document with an empty root, which the tests fill or
 * replace. An unknown command fails a write, while a read skips the item and reports it.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/settings.h"
#include "settings/AccelElements.h"

#include "settings/CommandNames.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

class AccelElements : public ::testing::Test
{
protected:
    AccelElements()
    {
        m_names.Load(nullptr);
        // EXPECT and not ASSERT, because an ASSERT returns from the function and a constructor
        // does not allow that.
        EXPECT_TRUE(m_doc.LoadXml(L"<?xml version=\"1.0\" encoding=\"utf-8\"?><R/>")) << m_doc.m_err.m_text;
        EXPECT_TRUE(m_doc.SelectNode(L"R", m_root)) << m_doc.m_err.m_text;
    }

    const CNamedIdMap& Table() const { return m_names.m_menuIds; }

    CCommandNames m_names;
    CXmlDocument m_doc;
    CXmlNodePtr m_root;
};

TEST_F(AccelElements, WritesTheCommandByNameAndReadsItBack)
{
    ASSERT_FALSE(m_names.m_defaultKeys.empty());
    CAccels keys;
    // Just the key fields are copied, so a menu path seen after reading must come from the
    // templates.
    for (const CAccelPtr& key : m_names.m_defaultKeys)
        keys.push_back(std::make_shared<CAccel>(key->fVirt, key->key, key->cmd));
    ASSERT_TRUE(AppendXmlAccels(m_doc, m_root, L"Accels", keys, Table())) << m_doc.m_err.m_text;

    std::wstring firstCommand;
    CSimpleErr err;
    ASSERT_TRUE(ReadXmlText(err, m_root, L"Accels/Accel/cmd", firstCommand)) << err.m_text;
    EXPECT_EQ(firstCommand, LookupCommandName(Table(), keys[0]->cmd));

    CAccels plain{keys};
    plain.push_back(std::make_shared<CAccel>());  // emptied before reading
    ASSERT_TRUE(ReadXmlAccels(err, m_root, L"Accels", plain, Table(), nullptr)) << err.m_text;
    EXPECT_EQ(plain, keys);
    EXPECT_TRUE(plain[0]->m_menuPath.empty());

    CAccels completed;
    // With templates given, each key read also takes the menu path of its command.
    ASSERT_TRUE(ReadXmlAccels(err, m_root, L"Accels", completed, Table(), &m_names.m_defaultKeys)) << err.m_text;
    ASSERT_EQ(completed.size(), keys.size());
    EXPECT_EQ(completed[0]->m_menuPath, m_names.m_defaultKeys.FindCommand(keys[0]->cmd)->m_menuPath);
}

TEST_F(AccelElements, UnknownCommandsFailTheWriteAndAreSkippedOnReading)
{
    CAccels keys{};
    keys.push_back(std::make_shared<CAccel>(BYTE{FVIRTKEY}, WORD{'A'}, WORD{65000}));
    EXPECT_FALSE(AppendXmlAccels(m_doc, m_root, L"Accels", keys, Table()));
    EXPECT_EQ(m_doc.m_err.m_id, IDS_VALUE_NOT_FOUND);
    CXmlNodePtr child;
    // S_FALSE means the root has no child: the failed write left nothing half done.
    EXPECT_EQ(m_root->get_firstChild(&child), S_FALSE);

    const auto first = Table().GetMap().begin();
    const auto second = std::next(first);
    ASSERT_TRUE(m_doc.LoadXml(L"<R><Accels><Accel><fVirt>09</fVirt><key>0043</key><cmd>" + first->first +
                              L"</cmd></Accel><Accel><fVirt>01</fVirt><key>0044</key><cmd>NO_SUCH</cmd></Accel>"
                              L"<Accel><fVirt>01</fVirt><key>0045</key><cmd>" + second->first +
                              L"</cmd></Accel></Accels></R>"));
    // LoadXml replaced the content, so the root has to be selected again.
    ASSERT_TRUE(m_doc.SelectNode(L"R", m_root));
    CAccels read;
    CSimpleErr err;
    // Skipping still counts as success; err then carries a notice, with items counted from 1.
    EXPECT_TRUE(ReadXmlAccels(err, m_root, L"Accels", read, Table(), nullptr));
    EXPECT_EQ(err.m_id, IDS_ITEMS_SKIPPED);
    EXPECT_NE(err.m_text.find(L"item 2:\nThe key was not found in MenuIDs: NO_SUCH"), std::wstring::npos)
        << err.m_text;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->cmd, first->second);
    EXPECT_EQ(read[1]->cmd, second->second);

    // Commands with a name but no template.
    CAccels noTemplates;
    CSimpleErr templateErr;
    // An empty template list differs from null: no command has a template, so all three items are
    // skipped, and the two keys left from the previous read go as well.
    EXPECT_TRUE(ReadXmlAccels(templateErr, m_root, L"Accels", read, Table(), &noTemplates));
    EXPECT_TRUE(read.empty());
    EXPECT_NE(templateErr.m_text.find(L"3 of 3 items"), std::wstring::npos) << templateErr.m_text;
    EXPECT_NE(templateErr.m_text.find(L"AccelTemplates"), std::wstring::npos) << templateErr.m_text;
}

}  // namespace
