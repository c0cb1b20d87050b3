/*
 * Tests how command states set on a frame reach its menus and child buttons. The setters only
 * record a state for ids listed in kMap; a popup takes the recorded states when WM_INITMENUPOPUP
 * arrives, while buttons in a registered container take them when UIUpdateChildWindows is called.
 * The fixture supplies a small frame and a loose popup menu, and the tests change states, trigger
 * one of these two deliveries and read the real menu or button back.
 */
#include "atl/AtlUpdateUI.h"
#include "atl/AtlWin.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr WORD ID_MENU_ONLY = 700;
constexpr WORD ID_BOTH = 701;
constexpr WORD ID_RADIO = 702;
constexpr WORD ID_OUTSIDE = 703;

// Says where each command shows up. Only ID_BOTH also has a child window, and ID_OUTSIDE is left
// out on purpose to test an unknown id.
constexpr std::array<WTL::CUpdateUIEntry, 3> kMap{{
    {ID_MENU_ONLY, WTL::UPDUI_MENUPOPUP},
    {ID_BOTH, WTL::UPDUI_MENUPOPUP | WTL::UPDUI_CHILDWINDOW},
    {ID_RADIO, WTL::UPDUI_MENUPOPUP},
}};

// A tiny frame whose map chains to its UI-update part.
class CTinyUIFrame : public ATL::CWindowImpl<CTinyUIFrame>, public WTL::CUpdateUI<CTinyUIFrame>
{
public:
    DECLARE_WND_CLASS(L"FotivaUpdateUITinyFrame")
    static std::span<const WTL::CUpdateUIEntry> GetUpdateUIMap() { return kMap; }

    BEGIN_MSG_MAP(CTinyUIFrame)
        CHAIN_MSG_MAP(WTL::CUpdateUI<CTinyUIFrame>)
    END_MSG_MAP()
};

// Joins the item's state with its radio mark, which Windows keeps among the type flags. Zero means
// an enabled, unchecked item that is not the default, as MFS_ENABLED and MFS_UNCHECKED are both
// zero.
UINT MenuState(HMENU menu, UINT id)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE | MIIM_FTYPE;
    EXPECT_TRUE(GetMenuItemInfoW(menu, id, FALSE, &item));
    return item.fState | (item.fType & MFT_RADIOCHECK);
}

std::wstring MenuText(HMENU menu, UINT id)
{
    wchar_t text[64]{};
    GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
    return text;
}

class UpdateUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(nullptr, ATL::CWindowW::rcDefault, L"tiny", WS_OVERLAPPEDWINDOW));
        m_popup = CreatePopupMenu();
        // ID_OUTSIDE gets an item too, so the tests can see that an unmapped item stays untouched.
        for (const WORD id : {ID_MENU_ONLY, ID_BOTH, ID_RADIO, ID_OUTSIDE})
            AppendMenuW(m_popup, MF_STRING, id, L"item");
    }
    void TearDown() override
    {
        // The popup is never attached to the frame's menu, so destroying the window would not free
        // it.
        DestroyMenu(m_popup);
        if (m_frame.IsWindow())
            m_frame.DestroyWindow();
    }
    // Imitates the message Windows sends just before a popup shows. The zero lParam says that it
    // is not the window menu.
    void OpenPopup() { m_frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_popup), 0); }

    CTinyUIFrame m_frame;
    HMENU m_popup = nullptr;
};

TEST_F(UpdateUITest, MarksReachAPopupWhenItOpens)
{
    m_frame.UIEnable(ID_MENU_ONLY, FALSE);
    m_frame.UISetCheck(ID_BOTH, 1);
    m_frame.UISetRadio(ID_RADIO, TRUE);
    m_frame.UISetDefault(ID_MENU_ONLY, TRUE);
    m_frame.UISetText(ID_BOTH, L"renamed");
    EXPECT_EQ(0u, MenuState(m_popup, ID_MENU_ONLY)) << "nothing reaches the popup before it opens";

    OpenPopup();

    EXPECT_EQ(static_cast<UINT>(MFS_DISABLED | MFS_DEFAULT), MenuState(m_popup, ID_MENU_ONLY));
    EXPECT_EQ(static_cast<UINT>(MFS_CHECKED), MenuState(m_popup, ID_BOTH));
    EXPECT_EQ(static_cast<UINT>(MFS_CHECKED | MFT_RADIOCHECK), MenuState(m_popup, ID_RADIO));
    EXPECT_EQ(L"renamed", MenuText(m_popup, ID_BOTH));
    EXPECT_EQ(0u, MenuState(m_popup, ID_OUTSIDE));

    // Only the enabled and checked states are taken back, so after the second opening the default
    // mark is still there.
    m_frame.UIEnable(ID_MENU_ONLY, TRUE);
    m_frame.UISetCheck(ID_BOTH, 0);
    OpenPopup();
    EXPECT_EQ(static_cast<UINT>(MFS_DEFAULT), MenuState(m_popup, ID_MENU_ONLY));
    EXPECT_EQ(0u, MenuState(m_popup, ID_BOTH));
}

TEST_F(UpdateUITest, TheWindowMenuIsLeftAlone)
{
    m_frame.UIEnable(ID_MENU_ONLY, FALSE);
    // The high word of lParam is TRUE when the popup is the window menu, whose items belong to the
    // system.
    m_frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_popup), MAKELPARAM(0, TRUE));
    EXPECT_EQ(0u, MenuState(m_popup, ID_MENU_ONLY));
}

TEST_F(UpdateUITest, IdsOutsideTheMapHaveNoState)
{
    EXPECT_FALSE(m_frame.UIEnable(ID_OUTSIDE, FALSE));
    EXPECT_FALSE(m_frame.UISetCheck(ID_OUTSIDE, 1));
    // Zero stands for no recorded state here; the failed setters above must not have added an
    // entry.
    EXPECT_EQ(0, m_frame.UIGetState(ID_OUTSIDE));
}

TEST_F(UpdateUITest, AChangeIsPendingOnlyUntilTheContainersTakeIt)
{
    EXPECT_FALSE(m_frame.UIIsPending(ID_BOTH, WTL::UPDUI_CHILDWINDOW));
    m_frame.UISetCheck(ID_BOTH, 1);
    EXPECT_TRUE(m_frame.UIIsPending(ID_BOTH, WTL::UPDUI_CHILDWINDOW));
    m_frame.UIUpdateChildWindows();
    EXPECT_FALSE(m_frame.UIIsPending(ID_BOTH, WTL::UPDUI_CHILDWINDOW));
    // The check is already 1, so this call changes nothing. The third argument further down marks
    // the command pending even when the value stays the same.
    m_frame.UISetCheck(ID_BOTH, 1);
    EXPECT_FALSE(m_frame.UIIsPending(ID_BOTH, WTL::UPDUI_CHILDWINDOW)) << "no change, nothing pending";
    m_frame.UISetCheck(ID_BOTH, 1, TRUE);
    EXPECT_TRUE(m_frame.UIIsPending(ID_BOTH, WTL::UPDUI_CHILDWINDOW)) << "forced";
}

TEST_F(UpdateUITest, ContainerButtonsTakeCheckDefaultTextAndEnabledStates)
{
    // A dialog-class container answers DM_GETDEFID.
    const HWND container = CreateWindowExW(0, WC_DIALOG, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, m_frame,
                                           nullptr, nullptr, nullptr);
    ASSERT_TRUE(container);
    // The button's control id has to equal the command id, as that is how a state finds its
    // button. The three-state style is needed to show a check value of 2.
    const HWND button = CreateWindowExW(0, L"BUTTON", L"old", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 0, 0, 80,
                                        20, container, reinterpret_cast<HMENU>(ID_BOTH), nullptr, nullptr);
    ASSERT_TRUE(button);
    EXPECT_TRUE(m_frame.UIAddChildWindowContainer(container));
    EXPECT_FALSE(m_frame.UIAddChildWindowContainer(container)) << "a container is registered once";

    struct Case
    {
        int check;
        LRESULT expected;
    };
    // Each value differs from the one before it, starting from an unchecked button, so every round
    // is a real change. Ending with 0 shows that a mark can also be cleared.
    for (const Case& c : {Case{1, BST_CHECKED}, Case{2, BST_INDETERMINATE}, Case{0, BST_UNCHECKED}}) {
        SCOPED_TRACE(c.check);
        m_frame.UISetCheck(ID_BOTH, c.check);
        m_frame.UIUpdateChildWindows();
        EXPECT_EQ(c.expected, SendMessageW(button, BM_GETCHECK, 0, 0));
    }

    m_frame.UIEnable(ID_BOTH, FALSE);
    m_frame.UISetDefault(ID_BOTH, TRUE);
    m_frame.UISetText(ID_BOTH, L"new");
    // Three different changes to one command are collected first and delivered by a single call.
    m_frame.UIUpdateChildWindows();
    EXPECT_FALSE(IsWindowEnabled(button));
    // DM_GETDEFID returns the default button's id in the low word and a flag in the high word.
    EXPECT_EQ(ID_BOTH, LOWORD(SendMessageW(container, DM_GETDEFID, 0, 0)));
    wchar_t text[16]{};
    GetWindowTextW(button, text, 16);
    EXPECT_STREQ(L"new", text);
}

}  // namespace
