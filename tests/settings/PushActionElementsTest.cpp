/*
 * Checks how mouse actions are written to XML and read back. Types, flags and commands are stored
 * as names, so both directions need the menu ids that the fixture loads first. The write context
 * carries the document, which also receives the errors; the read context carries a separate error
 * object. Both report failure by returning false.
 */
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"
#include "settings/PushActionElements.h"

#include "settings/CommandNames.h"

#include <gtest/gtest.h>

namespace {

class PushActionElements : public ::testing::Test
{
protected:
    PushActionElements() { m_names.Load(nullptr); }

    // Replaces the document and moves m_root to the new root element, so a test may call it again
    // for every case. The XML passed in must be well formed inside R.
    bool Load(const std::wstring& xml)
    {
        return m_doc.LoadXml(L"<R>" + xml + L"</R>") && m_doc.SelectNode(L"R", m_root);
    }

    CCommandNames m_names;
    CXmlDocument m_doc;
    CXmlNodePtr m_root;
};

TEST_F(PushActionElements, EveryTypeAndFlagRoundTrips)
{
    ASSERT_TRUE(Load(L""));
    const CPushActionWriteContext write{m_doc, m_names.m_menuIds};
    std::vector<CMouseActionSetting> written;
    // Click counts up while DblClk counts down through the same four types, so each type is
    // written both with a command and with command 0. Drag also takes each of its four values.
    for (DWORD type = 0; type < 4; ++type) {
        CMouseActionSetting actions;
        actions.Click = {static_cast<fvt::PushActionType>(type), ID_RATE_FIT, fvt::PushActionFlags::DESELECT_IF};
        actions.DblClk = {static_cast<fvt::PushActionType>(3 - type), 0, 0};
        actions.LongPush = {fvt::PushActionType::Command, ID_RATE_1_1, 0};
        actions.Drag = static_cast<DragAction>(type);
        ASSERT_TRUE(WritePushActions(write, m_root, L"A" + std::to_wstring(type), actions)) << m_doc.m_err.m_text;
        written.push_back(actions);
    }
    std::wstring cmd;
    CSimpleErr err;
    ASSERT_TRUE(ReadXmlText(err, m_root, L"A0/Click/Cmd", cmd));
    // The file holds the command's name, not its number, so renumbering the ids does not change
    // the meaning of saved settings.
    EXPECT_EQ(cmd, L"RATE_FIT");
    ASSERT_TRUE(ReadXmlText(err, m_root, L"A0/DblClk/Cmd", cmd));
    // Command 0 means none and is written as an empty element, which reads back as 0.
    EXPECT_EQ(cmd, L"");

    const CPushActionReadContext read{err, m_names.m_menuIds};
    for (DWORD type = 0; type < 4; ++type) {
        CMouseActionSetting actions;
        ASSERT_TRUE(ReadPushActions(read, m_root, L"A" + std::to_wstring(type), actions)) << err.m_text;
        EXPECT_EQ(actions, written[type]);
    }
}

TEST_F(PushActionElements, ReadFailures)
{
    struct CCase
    {
        const wchar_t* flags;
        const wchar_t* type;
        const wchar_t* cmd;
        UINT error;
    };
    // Flag names are case-sensitive, and a trailing bar leaves an empty name that is refused. A
    // repeated flag is accepted: the last case gets past it and fails only at the unknown command.
    const CCase cases[] = {
        {L"deselect_if", L"Command", L"RATE_FIT", IDS_UNKNOWN_NAME},
        {L"DESELECT_IF|", L"Command", L"RATE_FIT", IDS_UNKNOWN_NAME},
        {L"", L"Commands", L"RATE_FIT", IDS_UNKNOWN_NAME},
        {L"DESELECT_IF|DESELECT_IF", L"Menu", L"NO_SUCH", IDS_KEY_NOT_FOUND},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.flags + std::wstring(L" ") + c.type);
        ASSERT_TRUE(Load(std::wstring(L"<P><Flags>") + c.flags + L"</Flags><Type>" + c.type + L"</Type><Cmd>" +
                         c.cmd + L"</Cmd></P>"));
        CSimpleErr err;
        CPushAction action;
        EXPECT_FALSE(ReadPushAction({err, m_names.m_menuIds}, m_root, L"P", action));
        EXPECT_EQ(err.m_id, c.error);
    }
    // The command fails last: flags and type are stored already.
    CSimpleErr err;
    CPushAction action;
    // m_root still holds the document of the last case. A failed read can leave the target partly
    // changed.
    EXPECT_FALSE(ReadPushAction({err, m_names.m_menuIds}, m_root, L"P", action));
    EXPECT_EQ(action.Flags, fvt::PushActionFlags::DESELECT_IF);
    EXPECT_EQ(action.Type, fvt::PushActionType::Menu);
}

TEST_F(PushActionElements, WriteFailuresAddNothing)
{
    ASSERT_TRUE(Load(L""));
    const CPushActionWriteContext write{m_doc, m_names.m_menuIds};
    // 65000 has no name in the table, and without a name there is nothing to write.
    EXPECT_FALSE(WritePushAction(write, m_root, L"P", {fvt::PushActionType::Command, 65000, 0}));
    EXPECT_EQ(m_doc.m_err.m_id, IDS_VALUE_NOT_FOUND);
    // 0x10 is not a known flag, and the message must show the offending bits.
    EXPECT_FALSE(WritePushAction(write, m_root, L"P", {fvt::PushActionType::Command, ID_RATE_FIT, 0x10}));
    EXPECT_NE(m_doc.m_err.m_text.find(L"0x10"), std::wstring::npos) << m_doc.m_err.m_text;
    CXmlNodePtr child;
    // S_FALSE means the root has no child, so neither failed call left a partial element that a
    // later read would find.
    EXPECT_EQ(m_root->get_firstChild(&child), S_FALSE);
}

}  // namespace
