/*
 * Checks how enums, flags and lists are written to XML elements and read back through an MSXML
 * document. The fixture loads a small document before each test and keeps its Root node, under
 * which the helpers write and look up children. Read errors arrive in m_err, while write errors
 * land in the document's own m_err. Failure cases also check what stays untouched: the caller's
 * value on a read, the tree on a write.
 */
#include "resources/strings/foundation.h"
#include "resources/strings/settings.h"
#include "settings/ListElements.h"
#include "settings/VocabularyElements.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kVocabularyTemplate[] = L"<?xml version=\"1.0\" encoding=\"utf-8\"?><Root/>";

class VocabularyElements : public ::testing::Test
{
protected:
    void SetUp() override { Load(kVocabularyTemplate); }

    void Load(const std::wstring& xml)
    {
        ASSERT_TRUE(m_doc.LoadXml(xml)) << m_doc.m_err.m_text;
        // The old node belongs to the content loaded before. Releasing it first means a failed
        // selection cannot leave a test working on the former tree.
        m_root.Release();
        ASSERT_TRUE(m_doc.SelectNode(L"Root", m_root));
    }

    bool HasChild(const std::wstring& name)
    {
        // A missing child is a normal answer here, so its error goes into a throwaway object and
        // m_err stays as the test left it.
        CSimpleErr ignored;
        CXmlNodePtr child;
        return SelectXmlChild(ignored, m_root, name, child);
    }

    CXmlDocument m_doc;
    CXmlNodePtr m_root;
    CSimpleErr m_err;
};

// A minimal record for the list tests, with a reader and a writer of the shape the list functions
// take as callbacks.
struct CNamed
{
    std::wstring name;
};

bool ReadNamed(CSimpleErr& err, IXMLDOMNode* item, const std::wstring& name, CNamed& record)
{
    return ReadXmlText(err, item, name, record.name);
}

bool WriteNamed(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const CNamed& record)
{
    return doc.AppendTextElement(parent, name, record.name);
}

}  // namespace

TEST_F(VocabularyElements, EnumAndFlagsElementsReadBackAsWritten)
{
    ASSERT_TRUE(WriteEnumElement(m_doc, m_root, L"Sort", fvt::SortType::IMAGE_RATIO_REV));
    ASSERT_TRUE(WriteFlagsElement<FilterFlags>(m_doc, m_root, L"Filter", FilterFlags::Mono | FilterFlags::Level));
    ASSERT_TRUE(WriteFlagsElement<FilterFlags>(m_doc, m_root, L"None", 0));

    std::wstring text;
    ASSERT_TRUE(ReadXmlText(m_err, m_root, L"Sort", text));
    EXPECT_EQ(L"IMAGE_RATIO_REV", text);
    ASSERT_TRUE(ReadXmlText(m_err, m_root, L"Filter", text));
    // The order of the names comes from the vocabulary, not from the expression that combined the
    // bits.
    EXPECT_EQ(L"Level|Mono", text);

    fvt::SortType sort = fvt::SortType::FNAME;
    DWORD filter = 0;
    // Starting at 5 shows that the element written for 0 is really read and clears the value.
    DWORD none = 5;
    EXPECT_TRUE(ReadEnumElement(m_err, m_root, L"Sort", sort));
    EXPECT_TRUE(ReadFlagsElement<FilterFlags>(m_err, m_root, L"Filter", filter));
    EXPECT_TRUE(ReadFlagsElement<FilterFlags>(m_err, m_root, L"None", none));
    EXPECT_EQ(fvt::SortType::IMAGE_RATIO_REV, sort);
    EXPECT_EQ(DWORD{FilterFlags::Mono | FilterFlags::Level}, filter);
    EXPECT_EQ(0u, none);
    EXPECT_EQ(0u, m_err.m_id);
}

TEST_F(VocabularyElements, UnknownNameFailsTheReadAndKeepsTheValue)
{
    // The bar after Unsharp leaves an empty second name. That alone fails the whole read, and the
    // known first name is not stored either: flags stays 7.
    Load(L"<Root><Sort>fnane</Sort><Flags>Unsharp|</Flags></Root>");
    fvt::SortType sort = fvt::SortType::RANDOM;
    EXPECT_FALSE(ReadEnumElement(m_err, m_root, L"Sort", sort));
    EXPECT_EQ(IDS_UNKNOWN_NAME, m_err.m_id);
    EXPECT_EQ(L"Unknown name fvt::SortType::fnane\n\n#document/Root/Sort", m_err.m_text);
    EXPECT_EQ(fvt::SortType::RANDOM, sort);

    DWORD flags = 7;
    EXPECT_FALSE(ReadFlagsElement<FilterFlags>(m_err, m_root, L"Flags", flags));
    EXPECT_EQ(L"Unknown name FilterFlags::\n\n#document/Root/Flags", m_err.m_text);
    EXPECT_EQ(7u, flags);
}

TEST_F(VocabularyElements, MissingElementFailsWithTheSelectionError)
{
    DWORD flags = 0;
    EXPECT_FALSE(ReadFlagsElement<FilterFlags>(m_err, m_root, L"Flags", flags));
    EXPECT_EQ(IDS_FAILED_SELECT_SPECIFIED_NODE, m_err.m_id);
}

TEST_F(VocabularyElements, ValueWithoutNameFailsTheWriteAndAppendsNothing)
{
    EXPECT_FALSE(WriteEnumElement(m_doc, m_root, L"Wheel", static_cast<WheelAction>(14)));
    EXPECT_EQ(IDS_UNKNOWN_VALUE, m_doc.m_err.m_id);
    EXPECT_EQ(L"Unknown value WheelAction::14", m_doc.m_err.m_text);
    EXPECT_FALSE(HasChild(L"Wheel"));

    // The value 3 has one bit with a name and one without. The message reports only the leftover
    // 0x2, and no partial element is written.
    EXPECT_FALSE(WriteFlagsElement<fvt::PushActionFlags>(m_doc, m_root, L"Flags", 3));
    EXPECT_EQ(L"Unknown value fvt::PushActionFlags::0x2", m_doc.m_err.m_text);
    EXPECT_FALSE(HasChild(L"Flags"));
}

TEST_F(VocabularyElements, TextListReplacesTheListInDocumentOrder)
{
    // Other is skipped because only children named Item count, and the entity is decoded to a
    // plain ampersand.
    Load(L"<Root><Items><Item>a</Item><Other>x</Other><Item>b&amp;c</Item></Items></Root>");
    CSharedTextList list{std::make_shared<std::wstring>(L"old")};
    ASSERT_TRUE(ReadTextListElement(m_err, m_root, L"Items", L"Item", list));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(L"a", *list.front());
    EXPECT_EQ(L"b&c", *list.back());
}

TEST_F(VocabularyElements, RecordListRoundTripsAndEmptiesOnAnEmptyList)
{
    std::vector<std::shared_ptr<CNamed>> records{std::make_shared<CNamed>(CNamed{L"one"}),
                                                 std::make_shared<CNamed>(CNamed{L"two"})};
    ASSERT_TRUE(WriteRecordListElement<CNamed>(m_doc, m_root, L"List", L"Entry", records, &WriteNamed));
    // An empty list still writes its element, so reading it back succeeds and clears the target
    // instead of failing on a missing node.
    ASSERT_TRUE(WriteRecordListElement<CNamed>(m_doc, m_root, L"Empty", L"Entry", {}, &WriteNamed));
    EXPECT_TRUE(HasChild(L"Empty"));

    std::vector<std::shared_ptr<CNamed>> read{std::make_shared<CNamed>(CNamed{L"stale"})};
    ASSERT_TRUE(ReadRecordListElement<CNamed>(m_err, m_root, L"List", L"Entry", read, &ReadNamed));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(L"one", read[0]->name);
    EXPECT_EQ(L"two", read[1]->name);

    ASSERT_TRUE(ReadRecordListElement<CNamed>(m_err, m_root, L"Empty", L"Entry", read, &ReadNamed));
    EXPECT_TRUE(read.empty());
}

TEST_F(VocabularyElements, FailingItemWriterLeavesTheListOut)
{
    std::vector<std::shared_ptr<CNamed>> records{std::make_shared<CNamed>(CNamed{L"one"})};
    // This writer reports an error and adds nothing. The list element must then not be left in the
    // tree half filled.
    const CItemWriter<CNamed> failing = [](CXmlDocument& doc, IXMLDOMNode*, const std::wstring&, const CNamed&) {
        doc.m_err.Set(IDS_UNKNOWN_VALUE);
        return false;
    };
    EXPECT_FALSE(WriteRecordListElement<CNamed>(m_doc, m_root, L"List", L"Entry", records, failing));
    EXPECT_FALSE(HasChild(L"List"));
}
