/*
 * Walks the field declarations of each settings record at compile time and tests the record
 * against them, so a newly declared field is covered without a new test. Vary moves the declared
 * fields of a record away from their defaults, and the typed tests then assign, write and read, or
 * clamp such records and compare them field by field. Two comparisons exist: one over all declared
 * members for assignment, and one over the members with a key for what goes through the XML. The
 * first typed test guards the others, since a field that Vary left at its default would pass them
 * even if it were never copied or read.
 */
#include "settings/SettingFieldExchange.h"
#include "settings/SettingFile.h"

#include "settings/CommandNames.h"
#include "settings/Vocabulary.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

// Every section record against its own declaration: each declared member
// set away from its default must survive the assignment (or keep the
// target's value where the declaration says so), a write and a read, and a
// value past its range must come back inside it. With the declared-members
// check of fields_declared.sh this fails for a member that is added to a
// record but not copied, read or written.

namespace {

// Gives failure messages a readable value. Enumerations show as their number, because a value
// outside the vocabulary has no name to print.
template <class T>
std::wstring Shown(const T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        return std::to_wstring(value);
    else if constexpr (std::is_enum_v<T>)
        return std::to_wstring(static_cast<DWORD>(value));
    else if constexpr (std::is_same_v<T, std::wstring>)
        return value;
    else
        return L"(compound)";
}

// A number moved inside its range: to the far end, or one up without one.
template <class V, class TRange>
V Moved(V value, const TRange& range)
{
    // Without a range the value must be below the limit of its type. With one, 5 in 1 to 16
    // becomes 16, and 16 becomes 1; a range with equal ends could not be varied.
    if constexpr (std::is_same_v<TRange, CNoRange>)
        return static_cast<V>(value + 1);
    else
        return value != range.max ? range.max : range.min;
}

// Declared ahead because VaryValue calls it for nested records, while its definition below calls
// VaryValue.
template <class R>
void Vary(R& record);

// Sets value to one that differs from what it held and that its kind can
// store.
template <class T, class TRange = CNoRange>
void VaryValue(T& value, const TRange& range = {})
{
    // The order of the branches matters: bool is an arithmetic type too, and true + 1 converted
    // back to bool is still true, so it has to be caught first. Enumerations step to the next
    // value and wrap round at the size of their vocabulary, which assumes values counted from 0.
    if constexpr (std::is_same_v<T, bool>)
        value = !value;
    else if constexpr (std::is_arithmetic_v<T>)
        value = Moved(value, range);
    else if constexpr (std::is_enum_v<T>)
        value = static_cast<T>((static_cast<DWORD>(value) + 1) % VocabularyOf<T>().names.size());
    else if constexpr (std::is_same_v<T, std::wstring>)
        value += L"x";
    else if constexpr (std::is_same_v<T, SIZE>)
        value = {Moved(value.cx, range), Moved(value.cy, range)};
    else if constexpr (std::is_same_v<T, RECT>)
        value = {value.left + 1, value.top + 2, value.right + 3, value.bottom + 4};
    else if constexpr (std::is_same_v<T, CMargin>)
        value = {value.left + 1, value.top + 2, value.right + 3, value.bottom + 4, value.cx + 5, value.cy + 6};
    else if constexpr (std::is_same_v<T, fvt::CImagePos>)
        value = {Moved(value.x, range), Moved(value.y, range)};
    else if constexpr (std::is_same_v<T, CSimpleFontSettingEx>) {
        value.m_face += L"x";
        value.m_style ^= 1;
        value.m_size = Moved(value.m_size, range);
        value.m_useCustomFace = !value.m_useCustomFace;
    } else if constexpr (std::is_same_v<T, CAccels>) {
        // Needs a record whose default key list is not empty. Changing the first key and dropping
        // the last entry makes both the contents and the length differ from the defaults.
        ASSERT_FALSE(value.empty());
        value.front()->key = static_cast<WORD>(value.front()->key + 1);
        value.pop_back();
    } else if constexpr (std::is_same_v<T, CMouseActionSetting>) {
        // Changes one part of each of the three gestures, so a gesture that is not copied or
        // stored shows up.
        VaryValue(value.Drag);
        value.DblClk.Flags ^= fvt::PushActionFlags::DESELECT_IF;
        VaryValue(value.LongPush.Type);
    } else if constexpr (std::is_same_v<T, fvt::CSearchText>) {
        // Flipping bit 0 toggles NOT, which is a valid flag whatever the filter held before.
        value.Set(!value.GetUse(), value.GetFlags() ^ 1, value.GetName() + L"x", value.GetPattern() + L"x");
    } else if constexpr (std::is_same_v<T, fvt::CSearchTexts>) {
        // Adding comes first, so that front() exists even where the default list is empty.
        value.push_back(std::make_shared<fvt::CSearchText>(true, 0, L"added", L"a*"));
        VaryValue(*value.front());
    } else if constexpr (std::is_same_v<T, CSharedTextList>) {
        value.push_front(std::make_shared<std::wstring>(L"C:\\recent"));
    } else if constexpr (std::is_same_v<T, fvt::CScrollSteps>) {
        // Derived from the direction text, which its own field varies.
    } else if constexpr (DeclaresFields<T>) {
        Vary(value);
    } else {
        // The condition repeats the failed test because it must depend on T: a plain false could
        // be refused before the template is ever used. A new member type stops the build here
        // until it gets a branch of its own.
        static_assert(DeclaresFields<T>, "the test cannot vary this member type");
    }
}

// Tells fields stored as bit flags or colours from plain numbers. Vary flips one bit in them, as
// adding 1 could produce a flag without a name, which the writer would refuse.
template <class F>
constexpr bool IsBitsField = false;
template <class V, class R>
constexpr bool IsBitsField<CFlagsField<V, R>> = true;
template <class R>
constexpr bool IsBitsField<CColorField<R>> = true;

template <class R, class Visit>
void VisitFields(Visit visit)
{
    setting_fields_detail::VisitAll(R::Fields(), visit);
}

template <class R>
void Vary(R& record)
{
    // Which branch is taken depends on what the field type offers. The setter is asked for first,
    // because writing such a member directly would leave the values derived from it out of step.
    VisitFields<R>([&](const auto& field, bool) {
        if constexpr (requires { field.set; }) {
            // A text its setter accepts and derives from.
            (record.*field.set)(L"R|L");
        } else if constexpr (requires { field.range; }) {
            VaryValue(record.*field.member, field.range);
        } else if constexpr (IsBitsField<std::remove_cvref_t<decltype(field)>>) {
            // Bit 0 has a name in every vocabulary.
            record.*field.member ^= 1;
        } else {
            VaryValue(record.*field.member);
        }
    });
}

// Declared ahead for the same reason as Vary: records nest, so the two comparisons call each
// other.
template <class R>
void ExpectSame(const R& expected, const R& actual, const std::wstring& path);

// Compares by kind, as several of these types are structures without a comparison of their own or
// lists of pointers. The trace adds the path to each failure.
template <class T>
void ExpectSameValue(const T& expected, const T& actual, const std::wstring& path)
{
    SCOPED_TRACE(path);
    if constexpr (std::is_same_v<T, CSimpleFontSettingEx>) {
        EXPECT_EQ(expected.m_face, actual.m_face);
        EXPECT_EQ(expected.m_style, actual.m_style);
        EXPECT_EQ(expected.m_size, actual.m_size);
        EXPECT_EQ(expected.m_useCustomFace, actual.m_useCustomFace);
    } else if constexpr (std::is_same_v<T, SIZE>) {
        EXPECT_TRUE(expected.cx == actual.cx && expected.cy == actual.cy);
    } else if constexpr (std::is_same_v<T, RECT>) {
        EXPECT_TRUE(::EqualRect(&expected, &actual));
    } else if constexpr (std::is_same_v<T, CAccels>) {
        // Has to be an ASSERT: with lists of different length the loop would index past the end of
        // the shorter one.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i]->fVirt, actual[i]->fVirt);
            EXPECT_EQ(expected[i]->key, actual[i]->key);
            EXPECT_EQ(expected[i]->cmd, actual[i]->cmd);
        }
    } else if constexpr (std::is_same_v<T, fvt::CSearchText>) {
        EXPECT_EQ(expected.GetUse(), actual.GetUse());
        EXPECT_EQ(expected.GetFlags(), actual.GetFlags());
        EXPECT_EQ(expected.GetName(), actual.GetName());
        EXPECT_EQ(expected.GetPattern(), actual.GetPattern());
    } else if constexpr (std::is_same_v<T, fvt::CSearchTexts>) {
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectSameValue(*expected[i], *actual[i], path + L"[" + std::to_wstring(i) + L"]");
    } else if constexpr (std::is_same_v<T, CSharedTextList>) {
        // The entries are pointers, so the texts are taken out first; two lists with equal texts
        // hold different addresses.
        std::vector<std::wstring> expectedTexts;
        std::vector<std::wstring> actualTexts;
        for (const auto& text : expected)
            expectedTexts.push_back(*text);
        for (const auto& text : actual)
            actualTexts.push_back(*text);
        EXPECT_EQ(expectedTexts, actualTexts);
    } else if constexpr (DeclaresFields<T>) {
        ExpectSame(expected, actual, path);
    } else {
        // Left for types with a usable comparison operator, such as numbers, texts and
        // enumerations.
        EXPECT_TRUE(expected == actual) << Shown(expected) << L" != " << Shown(actual);
    }
}

// Every member the declaration lists is equal.
template <class R>
void ExpectSame(const R& expected, const R& actual, const std::wstring& path)
{
    VisitFields<R>([&](const auto& field, bool) {
        ExpectSameValue(expected.*field.member, actual.*field.member, path);
    });
}

template <class R>
void ExpectStoredSame(const R& expected, const R& actual, const std::wstring& path);

// Nested records go back to the stored comparison, so their fields without a key are left out as
// well. Anything else is compared whole.
template <class T>
void ExpectStoredValue(const T& expected, const T& actual, const std::wstring& path)
{
    if constexpr (DeclaresFields<T>)
        ExpectStoredSame(expected, actual, path);
    else
        ExpectSameValue(expected, actual, path);
}

template <class R>
void ExpectStoredSame(const R& expected, const R& actual, const std::wstring& path)
{
    VisitFields<R>([&](const auto& field, bool) {
        // A field without a key is not part of the file, so the fresh record holds its default and
        // comparing it would fail without cause.
        if constexpr (requires { field.key; })
            ExpectStoredValue(expected.*field.member, actual.*field.member, path + L"/" + field.key);
    });
}

// The assignment: every member copied, or kept where declared so; nested
// records follow their own declarations.
template <class R>
void CollectAssignChecks(const R& target, const R& source, std::vector<std::function<void()>>& checks,
                         const std::wstring& path)
{
    // Has to run before the assignment, since a kept member can only be checked against a copy of
    // its earlier value. The checks hold references into both records, which must therefore
    // outlive them.
    VisitFields<R>([&](const auto& field, bool kept) {
        const auto& targetValue = target.*field.member;
        const auto& sourceValue = source.*field.member;
        using T = std::remove_cvref_t<decltype(targetValue)>;
        // The running number of the check stands in for a name, because fields without a key have
        // none to show.
        const std::wstring where = path + L"/" + std::to_wstring(checks.size());
        if (kept) {
            // A kept member that cannot be copied gets no check, as there is no way to remember
            // what it held.
            if constexpr (std::is_copy_constructible_v<T>) {
                // targetValue is captured by reference to see the state after the assignment,
                // while before is a copy made now.
                checks.push_back([&targetValue, before = targetValue, where] {
                    ExpectSameValue(before, targetValue, where + L" kept");
                });
            }
        } else if constexpr (DeclaresFields<T>) {
            // A nested record may keep some members of its own, so it is not compared as a whole.
            CollectAssignChecks(targetValue, sourceValue, checks, where);
        } else {
            checks.push_back([&targetValue, &sourceValue, where] { ExpectSameValue(sourceValue, targetValue, where); });
        }
    });
}

CCommandNames& Names()
{
    // Loaded once and shared by the typed tests. The comma expression lets a static initialiser
    // run Load and yield true, so later calls skip it.
    static CCommandNames names;
    static const bool loaded = (names.Load(nullptr), true);
    (void)loaded;
    return names;
}

// Holds no state; it exists so that the suite below can repeat each test for each record type.
template <class R>
class SettingFields : public ::testing::Test
{
};

using SectionRecords =
    ::testing::Types<CInitialPathSetting, CMainFrameSetting, CSystemSetting, CLoadSetting, CSearchSetting, CPlaySetting,
                     fvt::CUISetting, fvt::CLoupeSetting, fvt::CDesignSetting, fvt::CLayoutSetting,
                     fvt::CMotionSetting, CFilterSetting, CMruStrings, CSetting>;
TYPED_TEST_SUITE(SettingFields, SectionRecords);

TYPED_TEST(SettingFields, VariedValuesDifferFromTheDefaults)
{
    TypeParam defaults;
    TypeParam varied;
    Vary(varied);
    VisitFields<TypeParam>([&](const auto& field, bool) {
        using T = std::remove_cvref_t<decltype(defaults.*field.member)>;
        // Scroll steps are derived from another field, and nested records are varied by their own
        // fields. Of the compound types just the font is looked at, by its face.
        if constexpr (!std::is_same_v<T, fvt::CScrollSteps> && !DeclaresFields<T>) {
            if constexpr (std::is_same_v<T, CSimpleFontSettingEx>) {
                EXPECT_NE((defaults.*field.member).m_face, (varied.*field.member).m_face);
            } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::wstring>) {
                EXPECT_NE(defaults.*field.member, varied.*field.member) << Shown(defaults.*field.member);
            }
        }
    });
}

TYPED_TEST(SettingFields, AssignmentCopiesEveryMemberButThoseKept)
{
    TypeParam source;
    Vary(source);
    TypeParam target;
    std::vector<std::function<void()>> checks;
    // Collecting, assigning and checking must stay in this order; see CollectAssignChecks.
    CollectAssignChecks(target, source, checks, L"");
    target = source;
    for (const auto& check : checks)
        check();
}

TYPED_TEST(SettingFields, WrittenValuesReadBackIntoAFreshRecord)
{
    TypeParam written;
    Vary(written);
    CSettingWriter writer(Names().m_menuIds);
    CXmlNodePtr root;
    // A bare element is enough, as the exchange adds the record's fields below the node it is
    // given.
    ASSERT_TRUE(writer.m_doc.LoadXml(L"<Root/>") && writer.m_doc.SelectNode(L"Root", root));
    CSettingOut out(writer);
    ASSERT_TRUE(ExchangeFields(out, root, std::as_const(written))) << writer.m_doc.m_err.m_text;

    CSettingReader reader(Names().m_menuIds);
    // Set by hand because this document has no Version element, and the reader leaves out values
    // that a file of an older version did not have.
    reader.m_version = SettingFileVersion;
    CSettingIn in(reader);
    // Starts from the defaults, so a varied value can only have come from the XML.
    TypeParam read;
    ASSERT_TRUE(ExchangeFields(in, root, read)) << reader.Err().m_text;
    ExpectStoredSame(written, read, L"");
}

TYPED_TEST(SettingFields, KeysAreUniqueWithinTheirElement)
{
    // insert reports false for a key seen before. Two fields with one key would write two elements
    // of the same name, and reading could not tell them apart. Nested records are not entered, as
    // they have an element of their own.
    std::set<std::wstring> keys;
    VisitFields<TypeParam>([&](const auto& field, bool) {
        if constexpr (requires { field.key; }) {
            EXPECT_TRUE(keys.insert(field.key).second) << field.key;
        }
    });
}

// A value past either end of its declared range comes back to that end.
template <class R>
void ExpectClampedToRanges()
{
    R record;
    std::vector<std::function<void()>> checks;
    VisitFields<R>([&](const auto& field, bool) {
        if constexpr (requires { field.range.max; }) {
            auto& value = record.*field.member;
            using V = decltype(field.range.max);
            // Chooses an end that can be passed without overflow. A range of 1 to 16 is tried with
            // 17 and must come back as 16; if max is already the limit of its type, min - 1 is
            // tried and must come back as min. One of the two ends therefore has to lie inside the
            // type's limits.
            const bool high = field.range.max < std::numeric_limits<V>::max();
            const V past = high ? static_cast<V>(field.range.max + 1) : static_cast<V>(field.range.min - 1);
            const V end = high ? field.range.max : field.range.min;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, SIZE>) {
                value = {past, past};
                checks.push_back([&value, end] { EXPECT_TRUE(value.cx == end && value.cy == end); });
            } else if constexpr (std::is_same_v<T, CSimpleFontSettingEx>) {
                value.m_size = past;
                checks.push_back([&value, end] { EXPECT_EQ(end, value.m_size); });
            } else if constexpr (std::is_same_v<T, fvt::CImagePos>) {
                value = {past, past};
                checks.push_back([&value, end] { EXPECT_TRUE(value.x == end && value.y == end); });
            } else {
                value = past;
                checks.push_back([&value, end, key = field.key] { EXPECT_EQ(end, value) << key; });
            }
        }
    });
    // One call clamps the whole record after all fields were put out of range, so a field left out
    // of the clamping is noticed.
    record.ClampToRanges();
    for (const auto& check : checks)
        check();
}

TYPED_TEST(SettingFields, ValuesPastTheirRangeAreClampedToIt)
{
    // Records without ranges have no ClampToRanges, and for them the test passes without doing
    // anything.
    if constexpr (requires(TypeParam record) { record.ClampToRanges(); })
        ExpectClampedToRanges<TypeParam>();
}

}  // namespace
