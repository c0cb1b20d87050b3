#include "settings/Accel.h"

#include "foundation/Exception.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

namespace {

constexpr BYTE kPlain = FVIRTKEY | FNOINVERT;
constexpr BYTE kShift = kPlain | FSHIFT;
constexpr BYTE kCtrl = kPlain | FCONTROL;
constexpr BYTE kAlt = kPlain | FALT;

struct KeyCase
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// The default keys in resource order.
constexpr KeyCase kDefaultKeys[] = {
    {kShift, VK_OEM_PERIOD, 720}, {kPlain, VK_DELETE, 53278}, {kCtrl, VK_DELETE, 624},
    {kCtrl, 'D', 799},            {kCtrl, 'C', 57634},        {kCtrl, 'X', 57635},
    {kCtrl, 'V', 57637},          {kCtrl, 'A', 57642},        {kCtrl, 'O', 57601},
    {kShift, VK_DOWN, 750},       {kShift, VK_UP, 749},       {kPlain, VK_F11, 53272},
    {kAlt, VK_RETURN, 53272},     {kShift, VK_OEM_COMMA, 719}, {kCtrl, VK_NEXT, 617},
    {kPlain, 'U', 797},           {kCtrl, VK_PRIOR, 618},     {kPlain, 'N', 748},
    {kPlain, VK_NEXT, 748},       {kPlain, VK_SPACE, 748},    {kPlain, 'P', 747},
    {kPlain, VK_BACK, 747},       {kPlain, VK_PRIOR, 747},    {kShift, VK_SPACE, 747},
    {kPlain, VK_F5, 757},         {kCtrl, 'R', 53276},        {kPlain, 'L', 627},
    {kPlain, 'R', 625},           {kPlain, VK_DOWN, 57713},   {kPlain, VK_LEFT, 57718},
    {kPlain, VK_RIGHT, 57719},    {kPlain, VK_UP, 57712},     {kPlain, '1', 709},
    {kPlain, '2', 710},           {kPlain, '3', 711},         {kPlain, '4', 712},
    {kPlain, '5', 713},           {kPlain, '6', 714},         {kPlain, '7', 715},
    {kPlain, '8', 716},           {kPlain, '9', 717},         {kPlain, '0', 718},
    {kPlain, VK_ESCAPE, 758},     {kPlain, 'I', 628},         {kCtrl, VK_DOWN, 53280},
    {kPlain, VK_OEM_COMMA, 53280}, {kPlain, VK_OEM_PERIOD, 53281}, {kCtrl, VK_UP, 53281},
    {kPlain, VK_RETURN, 751},     {kCtrl, VK_OEM_COMMA, 630}, {kCtrl, VK_OEM_PERIOD, 631},
    {kAlt, VK_OEM_COMMA, 653},    {kAlt, VK_OEM_PERIOD, 654}, {kPlain, 'Z', 629},
};

}  // namespace

TEST(CAccels, LoadsTheDefaultKeysFromTable144)
{
    CAccels accels;
    accels.push_back(std::make_shared<CAccel>(0, 1, 2));
    accels.LoadResource(144);
    ASSERT_EQ(accels.size(), std::size(kDefaultKeys));
    for (size_t i = 0; i < accels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const CAccel& accel = *accels[i];
        EXPECT_EQ(accel.fVirt, kDefaultKeys[i].fVirt);
        EXPECT_EQ(accel.key, kDefaultKeys[i].key);
        EXPECT_EQ(accel.cmd, kDefaultKeys[i].cmd);
        EXPECT_TRUE(accel.m_menuPath.empty());
        EXPECT_TRUE(accel.m_description.empty());
        EXPECT_EQ(accel.m_index, 0u);
    }
}

TEST(CAccels, TakesNamesFromTheFirstSourceRecordOfEachCommand)
{
    CAccels source;
    auto pageDown = std::make_shared<CAccel>(0, 0, ID_PAGE_DOWN);
    pageDown->m_menuPath = L"View > Page down";
    pageDown->m_description = L"Next page";
    pageDown->m_index = 12;
    source.push_back(pageDown);
    auto second = std::make_shared<CAccel>(*pageDown);
    second->m_menuPath = L"ignored";
    source.push_back(second);

    CAccels accels;
    accels.LoadResource(144, &source, false);
    size_t named = 0;
    for (const CAccelPtr& accel : accels) {
        if (accel->cmd != ID_PAGE_DOWN) {
            EXPECT_TRUE(accel->m_menuPath.empty());
            continue;
        }
        ++named;
        EXPECT_EQ(accel->m_menuPath, L"View > Page down");
        EXPECT_EQ(accel->m_description, L"Next page");
        EXPECT_EQ(accel->m_index, 12u);
        EXPECT_NE(accel->key, 0);
    }
    EXPECT_EQ(named, 3u);
}

TEST(CAccels, AMissingTableThrows53627)
{
    CAccels accels;
    accels.push_back(std::make_shared<CAccel>());
    try {
        accels.LoadResource(4321);
        FAIL() << "a missing table loaded";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, 53627u);
        EXPECT_NE(e.m_text.find(L"[ACCELERATORS] 4321"), std::wstring::npos) << e.m_text;
    }
    EXPECT_TRUE(accels.empty());
}

TEST(CAccels, CopiesAreDeep)
{
    CAccels original;
    original.LoadResource(144);
    CAccels copy(original);
    ASSERT_EQ(copy.size(), original.size());
    EXPECT_NE(copy[0], original[0]);
    EXPECT_TRUE(copy == original);

    copy[0]->key = 'Q';
    copy.erase(copy.begin() + 1);
    EXPECT_EQ(original[0]->key, VK_OEM_PERIOD);
    EXPECT_EQ(original.size(), std::size(kDefaultKeys));
    EXPECT_FALSE(copy == original);

    CAccels assigned;
    assigned = original;
    EXPECT_NE(assigned[0], original[0]);
    EXPECT_TRUE(assigned == original);
}

TEST(CAccel, AssignCopiesNamesButNotTheKey)
{
    CAccel named(kCtrl, 'C', ID_EDIT_COPY);
    named.m_menuPath = L"Edit > Copy";
    named.m_description = L"Copy";
    named.m_index = 4;
    CAccel target(kPlain, 'Z', ID_SHOW_LOUPE);
    target.Assign(named);
    EXPECT_EQ(target.m_menuPath, L"Edit > Copy");
    EXPECT_EQ(target.m_description, L"Copy");
    EXPECT_EQ(target.m_index, 4u);
    EXPECT_EQ(target.fVirt, kPlain);
    EXPECT_EQ(target.key, 'Z');
    EXPECT_EQ(target.cmd, ID_SHOW_LOUPE);
}

TEST(CAccel, KeyCombinationsAndModifierOrder)
{
    EXPECT_TRUE(CAccel(FVIRTKEY | FCONTROL, 'C', 1).IsSameKey(CAccel(kCtrl, 'C', 2)));
    EXPECT_FALSE(CAccel(kCtrl, 'C', 1).IsSameKey(CAccel(kAlt, 'C', 1)));
    EXPECT_FALSE(CAccel(kCtrl, 'C', 1).IsSameKey(CAccel(kCtrl, 'X', 1)));
    EXPECT_FALSE(CAccel(kCtrl, 'C', 1).IsSameKey(CAccel(FCONTROL, 'C', 1)));

    const struct
    {
        BYTE modifiers;
        int index;
    } cases[] = {
        {0, 0},
        {FCONTROL, 1},
        {FALT, 2},
        {FSHIFT, 3},
        {FCONTROL | FALT, 4},
        {FCONTROL | FSHIFT, 5},
        {FALT | FSHIFT, 6},
        {FCONTROL | FALT | FSHIFT, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        EXPECT_EQ(CAccel(kPlain | c.modifiers, 'A', 1).GetModifierIndex(), c.index);
    }
}

TEST(CAccels, MakesAnAcceleratorTableOrNone)
{
    EXPECT_EQ(CAccels().CreateAcceleratorTable(), nullptr);

    CAccels accels;
    accels.LoadResource(144);
    const HACCEL table = accels.CreateAcceleratorTable();
    ASSERT_NE(table, nullptr);
    ACCEL entries[64];
    ASSERT_EQ(CopyAcceleratorTableW(table, entries, 64), int(std::size(kDefaultKeys)));
    EXPECT_EQ(entries[4].key, 'C');
    EXPECT_EQ(entries[4].cmd, ID_EDIT_COPY);
    DestroyAcceleratorTable(table);

    accels.Renumber();
    EXPECT_EQ(accels[0]->m_index, 0u);
    EXPECT_EQ(accels[53]->m_index, 53u);
}

TEST(CAccel, LoadCommandNameCutsTheShortName)
{
    // 64700 is a test text "Open dropped files\nOpen dropped"; 4321 has none.
    CAccel dropped(0, 0, 64700);
    dropped.LoadCommandName();
    EXPECT_EQ(dropped.m_description, L"Open dropped files");

    CAccel unknown(0, 0, 4321);
    unknown.m_description = L"old";
    unknown.LoadCommandName();
    EXPECT_EQ(unknown.m_description, L"");
}
