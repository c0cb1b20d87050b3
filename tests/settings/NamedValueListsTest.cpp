/*
 * Checks the lists of display texts and values behind the choices of the settings.
 * GetNamedValueLists supplies the shared lists, and Names flattens a list into one string so that
 * texts, values and order are compared together. Longer lists are checked by size and last entry
 * only. CFontStyles builds its entries from style bits.
 */
#include "settings/NamedValueLists.h"

#include "uikit/drawing/FontSetting.h"

#include <gtest/gtest.h>

namespace {

// A template because it serves both the shared lists and CFontStyles; the entries only need m_name
// and m_value.
template <class TList>
std::wstring Names(const TList& list)
{
    std::wstring names;
    for (const auto& entry : list)
        names += entry->m_name + L"=" + std::to_wstring(entry->m_value) + L";";
    return names;
}

}  // namespace

TEST(CNamedValueLists, HoldTheDisplayTextsInValueOrder)
{
    const CNamedValueLists& lists = GetNamedValueLists();
    EXPECT_EQ(Names(lists.autoHideCursorType), L"Never=0;Only during slideshows=1;Always=2;");
    EXPECT_EQ(Names(lists.dragAction), L"None=0;Drag and drop=1;Select=2;Zoom=3;");
    EXPECT_EQ(Names(lists.pushActionKind), L"None=0;Select=1;Context menu=2;Menu command=3;");
    EXPECT_EQ(Names(lists.selectType), L"Light (white)=0;Light (blue)=1;");
    // Starts at 1, so a position in a list cannot stand in for the stored value.
    EXPECT_EQ(Names(lists.tagBkType), L"Velvet (dark gray)=1;");
    EXPECT_EQ(Names(lists.zoomDirection), L"Up=0;Right=1;Down=2;Left=3;");
    // Values run from 6 to 13, so the first entry here is not value 0. Code must go by m_value,
    // not by index.
    EXPECT_EQ(Names(lists.contextMenuWheelAction),
              L"Zoom=6;Zoom - reverse=7;Loupe rate=8;Loupe rate - reverse=9;Loupe size=10;"
              L"Loupe size - reverse=11;Image margin=12;Image margin - reverse=13;");

    struct Count
    {
        const CNamedInts* list;
        size_t size;
        const wchar_t* last;
    };
    const Count counts[] = {
        {&lists.bkType, 13, L"Japanese paper - Gray"}, {&lists.customButtonType, 2, L"Delete folder"},
        {&lists.frameType, 3, L"Photo frame"},         {&lists.loupePos, 5, L"Left"},
        {&lists.loupeShape, 2, L"Rectangle"},          {&lists.sortType, 11, L"Random"},
        {&lists.wheelAction, 14, L"Image margin - reverse"},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(c.list->size(), c.size);
        EXPECT_EQ(c.list->back()->m_name, c.last);
        // These lists count from 0 without gaps, so the last value is the size less one: 14 wheel
        // actions end at 13. The cast avoids comparing signed with unsigned.
        EXPECT_EQ(c.list->back()->m_value, static_cast<INT32>(c.size - 1));
    }
}

TEST(CNamedValueLists, NameTheScrollSpeedModesAndTheFontStylesByTheirBits)
{
    const CNamedValueLists& lists = GetNamedValueLists();
    EXPECT_EQ(Names(lists.autoScrollSpeedType),
              L"Calculate the scroll speed from the slideshow time=0;"
              L"Calculate the scroll speed from the scroll time=1;Use the scroll speed=2;");
    EXPECT_EQ(Names(lists.fontStyle), L"Normal=0;Bold=1;Italic=2;Bold Italic=3;");
    CFontStyles styles;
    // The bits add up to 1 + 4 + 8 = 13, and the name lists the styles in bit order. The next call
    // gives 2 + 4 = 6 and still comes second, because entries keep the order in which they were
    // added.
    styles.AddStyle(FontStyle::BOLD | FontStyle::UNDERLINE | FontStyle::STRIKEOUT);
    styles.AddStyle(FontStyle::ITALIC | FontStyle::UNDERLINE);
    EXPECT_EQ(Names(styles), L"Bold Underline Strikeout=13;Italic Underline=6;");
}
