/*
 * Checks CAccel records and the CAccels list that holds them: loading from an accelerator
 * resource, copying, comparing keys and building a Windows accelerator table. A plain load brings
 * in flags, key and command; the names come from a source list or from a string resource.
 * kDefaultKeys repeats the IDR_DEFAULT_KEYS table entry by entry, so a change to that resource
 * must be made here in the same place.
 */
#include "resources/strings/foundation.h"
#include "settings/Accel.h"

#include "foundation/Exception.h"
#include "resources/Accelerators.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

namespace {

// FVIRTKEY makes the key a virtual-key code and not a character. FNOINVERT is stored with the
// flags, so the expected values need it, although it does not count when two keys are compared.
constexpr BYTE kPlain = FVIRTKEY | FNOINVERT;
constexpr BYTE kShift = kPlain | FSHIFT;
constexpr BYTE kCtrl = kPlain | FCONTROL;
constexpr BYTE kAlt = kPlain | FALT;

struct KeyCase
{
    BYTE fVirt;
    // Letters and digits need no VK_ name, as their virtual-key codes equal the ASCII codes of the
    // capitals and digits.
    WORD key;
    WORD cmd;
};

// The default keys in resource order.
constexpr KeyCase kDefaultKeys[] = {
    {kShift, VK_OEM_PERIOD, ID_DEC_MARGIN_CX},  {kPlain, VK_DELETE, ID_DELETE},
    {kCtrl, VK_DELETE, ID_DELETE_FOLDER},       {kCtrl, 'D', ID_DESELECT_ALL},
    {kCtrl, 'C', ID_EDIT_COPY},                 {kCtrl, 'X', ID_EDIT_CUT},
    {kCtrl, 'V', ID_EDIT_PASTE},                {kCtrl, 'A', ID_EDIT_SELECT_ALL},
    {kCtrl, 'O', ID_FILE_OPEN},                 {kShift, VK_DOWN, ID_FRAME_DOWN},
    {kShift, VK_UP, ID_FRAME_UP},               {kPlain, VK_F11, ID_FULLSCREEN},
    {kAlt, VK_RETURN, ID_FULLSCREEN},           {kShift, VK_OEM_COMMA, ID_INC_MARGIN_CX},
    {kCtrl, VK_NEXT, ID_OPEN_NEXT},             {kPlain, 'U', ID_OPEN_PARENT},
    {kCtrl, VK_PRIOR, ID_OPEN_PREV},            {kPlain, 'N', ID_PAGE_DOWN},
    {kPlain, VK_NEXT, ID_PAGE_DOWN},            {kPlain, VK_SPACE, ID_PAGE_DOWN},
    {kPlain, 'P', ID_PAGE_UP},                  {kPlain, VK_BACK, ID_PAGE_UP},
    {kPlain, VK_PRIOR, ID_PAGE_UP},             {kShift, VK_SPACE, ID_PAGE_UP},
    {kPlain, VK_F5, ID_PLAY},                   {kCtrl, 'R', ID_RELOAD},
    {kPlain, 'L', ID_ROTATE_270},               {kPlain, 'R', ID_ROTATE_90},
    {kPlain, VK_DOWN, ID_SCROLL_DOWN},          {kPlain, VK_LEFT, ID_SCROLL_LEFT},
    {kPlain, VK_RIGHT, ID_SCROLL_RIGHT},        {kPlain, VK_UP, ID_SCROLL_UP},
    {kPlain, '1', ID_SET_ROWS_01},              {kPlain, '2', ID_SET_ROWS_02},
    {kPlain, '3', ID_SET_ROWS_03},              {kPlain, '4', ID_SET_ROWS_04},
    {kPlain, '5', ID_SET_ROWS_05},              {kPlain, '6', ID_SET_ROWS_06},
    {kPlain, '7', ID_SET_ROWS_07},              {kPlain, '8', ID_SET_ROWS_08},
    {kPlain, '9', ID_SET_ROWS_09},              {kPlain, '0', ID_SET_ROWS_10},
    {kPlain, VK_ESCAPE, ID_STOP},               {kPlain, 'I', ID_VIEW_INFO},
    {kCtrl, VK_DOWN, ID_ZOOM_IN},               {kPlain, VK_OEM_COMMA, ID_ZOOM_IN},
    {kPlain, VK_OEM_PERIOD, ID_ZOOM_OUT},       {kCtrl, VK_UP, ID_ZOOM_OUT},
    {kPlain, VK_RETURN, ID_ZOOMING},            {kCtrl, VK_OEM_COMMA, ID_LOUPE_RATE_IN},
    {kCtrl, VK_OEM_PERIOD, ID_LOUPE_RATE_OUT},  {kAlt, VK_OEM_COMMA, ID_LOUPE_SIZE_IN},
    {kAlt, VK_OEM_PERIOD, ID_LOUPE_SIZE_OUT},   {kPlain, 'Z', ID_SHOW_LOUPE},
};

}  // namespace

TEST(CAccels, LoadsTheDefaultKeysFromTheirTable)
{
    CAccels accels;
    // This record must be gone afterwards: loading replaces the list and does not add to it.
    accels.push_back(std::make_shared<CAccel>(0, 1, 2));
    accels.LoadResource(IDR_DEFAULT_KEYS);
    // Ends the test on a different count, because the loop below indexes kDefaultKeys by the
    // list's size.
    ASSERT_EQ(accels.size(), std::size(kDefaultKeys));
    for (size_t i = 0; i < accels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const CAccel& accel = *accels[i];
        EXPECT_EQ(accel.fVirt, kDefaultKeys[i].fVirt);
        EXPECT_EQ(accel.key, kDefaultKeys[i].key);
        EXPECT_EQ(accel.cmd, kDefaultKeys[i].cmd);
        // Without a source list the names stay empty and the index stays 0.
        EXPECT_TRUE(accel.m_menuPath.empty());
        EXPECT_TRUE(accel.m_description.empty());
        EXPECT_EQ(accel.m_index, 0u);
    }
}

TEST(CAccels, TakesNamesFromTheFirstSourceRecordOfEachCommand)
{
    CAccels source;
    // The flags and key are 0 because records are matched by command alone.
    auto pageDown = std::make_shared<CAccel>(0, 0, ID_PAGE_DOWN);
    pageDown->m_menuPath = L"View > Page down";
    pageDown->m_description = L"Next page";
    pageDown->m_index = 12;
    source.push_back(pageDown);
    // A second record of the same command; its path must not win over the first.
    auto second = std::make_shared<CAccel>(*pageDown);
    second->m_menuPath = L"ignored";
    source.push_back(second);

    CAccels accels;
    accels.LoadResource(IDR_DEFAULT_KEYS, &source, false);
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
        // The source's key is 0, so a key other than 0 shows that the resource's own key was kept.
        EXPECT_NE(accel->key, 0);
    }
    // The default table gives this command three keys, N, Page Down and Space, and each takes the
    // same names.
    EXPECT_EQ(named, 3u);
}

TEST(CAccels, AMissingTableThrows53627)
{
    CAccels accels;
    // Put in so that the last check means something: the list ends up empty even though the load
    // throws.
    accels.push_back(std::make_shared<CAccel>());
    try {
        accels.LoadResource(4321);
        FAIL() << "a missing table loaded";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_RESOURCE_DATA_MISSING);
        // The text names the resource type and id, so that a user's report tells which table was
        // not found.
        EXPECT_NE(e.m_text.find(L"[ACCELERATORS] 4321"), std::wstring::npos) << e.m_text;
    }
    EXPECT_TRUE(accels.empty());
}

TEST(CAccels, CopiesAreDeep)
{
    CAccels original;
    original.LoadResource(IDR_DEFAULT_KEYS);
    CAccels copy(original);
    ASSERT_EQ(copy.size(), original.size());
    // Different pointers but equal lists: a copy makes new records, and the comparison looks at
    // their contents.
    EXPECT_NE(copy[0], original[0]);
    EXPECT_TRUE(copy == original);

    // Changing a record and erasing one from the copy would show in the original if records were
    // shared.
    copy[0]->key = 'Q';
    copy.erase(copy.begin() + 1);
    EXPECT_EQ(original[0]->key, VK_OEM_PERIOD);
    EXPECT_EQ(original.size(), std::size(kDefaultKeys));
    EXPECT_FALSE(copy == original);

    // Assignment is separate code from the copy constructor and has to copy the records too.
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
    // Assign takes over what describes a command, that is path, description and index. Flags, key
    // and command stay as they were, even though the two commands differ here.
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
    // The commands 1 and 2 differ and so does FNOINVERT, yet the keys are the same.
    EXPECT_TRUE(CAccel(FVIRTKEY | FCONTROL, 'C', 1).IsSameKey(CAccel(kCtrl, 'C', 2)));
    EXPECT_FALSE(CAccel(kCtrl, 'C', 1).IsSameKey(CAccel(kAlt, 'C', 1)));
    EXPECT_FALSE(CAccel(kCtrl, 'C', 1).IsSameKey(CAccel(kCtrl, 'X', 1)));
    // Without FVIRTKEY the number is a character code, so the same 'C' means another key.
    EXPECT_FALSE(CAccel(kCtrl, 'C', 1).IsSameKey(CAccel(FCONTROL, 'C', 1)));

    const struct
    {
        BYTE modifiers;
        // Not the flags' numeric order: single modifiers come first as Ctrl, Alt, Shift, then the
        // pairs, then all three. Sorting by key relies on this order.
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
        // kPlain is mixed in to show that FVIRTKEY and FNOINVERT do not move the index.
        EXPECT_EQ(CAccel(kPlain | c.modifiers, 'A', 1).GetModifierIndex(), c.index);
    }
}

TEST(CAccels, MakesAnAcceleratorTableOrNone)
{
    // An empty list yields null and not an empty table, so callers must expect a null handle.
    EXPECT_EQ(CAccels().CreateAcceleratorTable(), nullptr);

    CAccels accels;
    accels.LoadResource(IDR_DEFAULT_KEYS);
    const HACCEL table = accels.CreateAcceleratorTable();
    ASSERT_NE(table, nullptr);
    // Must have room for the whole table, 54 entries, since CopyAcceleratorTableW copies no more
    // than it is told to.
    ACCEL entries[64];
    ASSERT_EQ(CopyAcceleratorTableW(table, entries, 64), int(std::size(kDefaultKeys)));
    // Entry 4 of kDefaultKeys is Ctrl+C, so the table keeps the list's order.
    EXPECT_EQ(entries[4].key, 'C');
    EXPECT_EQ(entries[4].cmd, ID_EDIT_COPY);
    // The handle belongs to the caller, who must destroy it.
    DestroyAcceleratorTable(table);

    // Loading left the indexes at 0, so the last of the 54 entries, at 53, is the one that proves
    // the renumbering.
    accels.Renumber();
    EXPECT_EQ(accels[0]->m_index, 0u);
    EXPECT_EQ(accels[53]->m_index, 53u);
}

TEST(CAccel, LoadCommandNameCutsTheShortName)
{
    // 64700 is a test text "Open dropped files\nOpen dropped"; 4321 has none.
    CAccel dropped(0, 0, 64700);
    // The text is cut at the line break, and the short name behind it is dropped.
    dropped.LoadCommandName();
    EXPECT_EQ(dropped.m_description, L"Open dropped files");

    CAccel unknown(0, 0, 4321);
    // Set beforehand to show that a command without a text clears the old description.
    unknown.m_description = L"old";
    unknown.LoadCommandName();
    EXPECT_EQ(unknown.m_description, L"");
}
