/*
 * Exercises CXmlDocument and the free functions that select nodes and read texts, from building a
 * document through saving to loading it again. Most tests start from CBuilt, a small document with
 * its root selected, and compare either the bytes on disk or the error left in m_err. The rest
 * feed Load damaged, oversized or costly files and check the message, the position it names and
 * the processor time spent. Text markers are also tested on their own, because saving and reading
 * both depend on them.
 */
#include "resources/strings/settings.h"
#include "resources/strings/shell.h"
#include "settings/XmlDocument.h"

#include "settings/SettingFile.h"
#include "support/ProcessorTime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The root has no content, so whatever a test finds below it was put there by that test.
constexpr wchar_t kTemplate[] = L"<?xml version=\"1.0\" encoding=\"utf-8\"?><FotivaSetting/>";

// Builds the expected message through CSimpleErr itself, so the tests needn't spell out the
// system's wording for an HRESULT.
std::wstring ErrorText(UINT id, HRESULT hr, const std::wstring& text = {})
{
    CSimpleErr err;
    err.SetHr(id, hr, text);
    return err.m_text;
}

// A document made from the template with its root selected.
struct CBuilt
{
    // A constructor can't use the ASSERT macros, which return from the function, so a failure here
    // is reported and the test goes on.
    CBuilt()
    {
        EXPECT_TRUE(doc.LoadXml(kTemplate)) << doc.m_err.m_text;
        EXPECT_TRUE(doc.SelectNode(L"FotivaSetting", root)) << doc.m_err.m_text;
    }

    CXmlDocument doc;
    CXmlNodePtr root;
};

}  // namespace

TEST(CXmlDocument, BuildsSavesAndLoadsBackWithoutAddedWhiteSpace)
{
    fvt_test::CTempDir temp;
    const std::wstring path = temp / L"Fotiva64.config";
    {
        // The inner scope ends the first document before the file is read, so the checks below can
        // rest only on what reached the disk.
        CBuilt built;
        CXmlNodePtr section;
        // The section is created detached, filled, and joined to the root last; without the
        // AppendChild it would be missing from the saved file.
        ASSERT_TRUE(built.doc.CreateElement(L"MainFrame", section));
        ASSERT_TRUE(built.doc.AppendTextElement(section, L"Name", L"plain"));
        ASSERT_TRUE(built.doc.AppendTextElement(section, L"Pattern", L"a&b"));
        ASSERT_TRUE(built.doc.AppendTextElement(section, L"Unicode", L"\u65E5\u672C"));
        ASSERT_TRUE(built.doc.AppendChild(built.root, section));
        ASSERT_TRUE(built.doc.Save(path)) << built.doc.m_err.m_text;
    }
    const std::string bytes = fvt_test::ReadFileBytes(path);
    // Position 0 means that nothing, not even a byte order mark, comes before the declaration.
    EXPECT_EQ(bytes.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), 0u) << bytes;
    // The markers are ordinary characters of the text, so the file holds them escaped and an XML
    // parser sees no CDATA section. ReadXmlText takes them out again, which is why the pattern
    // reads back as a&b. The elements stand side by side with no line breaks or indents between
    // them.
    EXPECT_NE(bytes.find("<FotivaSetting><MainFrame><Name>plain</Name><Pattern>&lt;![CDATA[a&amp;b]]&gt;</Pattern>"
                         "<Unicode>\xE6\x97\xA5\xE6\x9C\xAC</Unicode></MainFrame></FotivaSetting>"),
              std::string::npos)
        << bytes;
    // A save that succeeded must leave no file of this name beside its target.
    EXPECT_FALSE(std::filesystem::exists(path + L".tmp"));

    CXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path, kMaxSettingFileBytes)) << loaded.m_err.m_text;
    CXmlNodePtr root;
    CXmlNodePtr section;
    ASSERT_TRUE(loaded.SelectNode(L"FotivaSetting", root));
    ASSERT_TRUE(SelectXmlChild(loaded.m_err, root, L"MainFrame", section));
    std::wstring text;
    ASSERT_TRUE(ReadXmlText(loaded.m_err, section, L"Name", text));
    EXPECT_EQ(text, L"plain");
    ASSERT_TRUE(ReadXmlText(loaded.m_err, section, L"Pattern", text));
    EXPECT_EQ(text, L"a&b");
    ASSERT_TRUE(ReadXmlText(loaded.m_err, section, L"Unicode", text));
    EXPECT_EQ(text, L"\u65E5\u672C");
}

// The texts include ones that already look like markers, whole, unclosed or reduced to the end
// part. They must come back as given and not be taken for the wrapping that AppendTextElement
// adds.
TEST(CXmlDocument, TextsSurviveSaveAndLoad)
{
    const std::wstring texts[] = {
        L"", L"plain", L"a&b", L"<tag attr='x'>", L"say \"hi\"", L"x]]>y", L"]]>", L"a]]]]>b",
        L"<![CDATA[inner]]>", L"<![CDATA[unclosed", L"C:\\Pictures\\", L"\u00E9t\u00E9 & hiver",
    };
    fvt_test::CTempDir temp;
    const std::wstring path = temp / L"texts.xml";
    CBuilt built;
    // The letter is needed because an XML name can't start with a digit; the number, from T0 to
    // T11, gives each text an element of its own.
    for (size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(built.doc.AppendTextElement(built.root, L"T" + std::to_wstring(i), texts[i]));
    ASSERT_TRUE(built.doc.Save(path));

    CXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path, kMaxSettingFileBytes));
    CXmlNodePtr root;
    ASSERT_TRUE(loaded.SelectNode(L"FotivaSetting", root));
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        std::wstring text;
        ASSERT_TRUE(ReadXmlText(loaded.m_err, root, L"T" + std::to_wstring(i), text));
        EXPECT_EQ(text, texts[i]);
    }
}

// MSXML keeps its default of not preserving white space: outer blanks of a
// plain text are dropped on reading, while marked texts keep them.
TEST(CXmlDocument, OuterBlanksSurviveOnlyInsideTheMarkers)
{
    CBuilt built;
    ASSERT_TRUE(built.doc.AppendTextElement(built.root, L"Plain", L"  x  "));
    // The angle brackets make this text one that gets wrapped, so its blanks lie between the
    // markers and are no longer at the outer edge.
    ASSERT_TRUE(built.doc.AppendTextElement(built.root, L"Marked", L" <x> "));
    std::wstring text;
    ASSERT_TRUE(ReadXmlText(built.doc.m_err, built.root, L"Plain", text));
    EXPECT_EQ(text, L"x");
    ASSERT_TRUE(ReadXmlText(built.doc.m_err, built.root, L"Marked", text));
    EXPECT_EQ(text, L" <x> ");
}

TEST(CXmlDocument, TextMarkersWrapOnlyTextsThatNeedThem)
{
    EXPECT_EQ(WrapCData(L"plain text"), L"plain text");
    EXPECT_EQ(WrapCData(L"a&b"), L"<![CDATA[a&b]]>");
    // An end marker inside the text would close the section early, so it is split between two
    // sections: the first holds x]] and the second >y.
    EXPECT_EQ(WrapCData(L"x]]>y"), L"<![CDATA[x]]]]><![CDATA[>y]]>");

    EXPECT_EQ(UnwrapCData(L"no markers"), L"no markers");
    EXPECT_EQ(UnwrapCData(L"<![CDATA[a&b]]>"), L"a&b");
    // Text outside the markers is kept and joined to what was inside.
    EXPECT_EQ(UnwrapCData(L"pre<![CDATA[in]]>post"), L"preinpost");
    // An opening marker without an end is plain text and stays, even after a complete section has
    // been unwrapped, as the next line shows.
    EXPECT_EQ(UnwrapCData(L"a<![CDATA[open"), L"a<![CDATA[open");
    EXPECT_EQ(UnwrapCData(L"<![CDATA[x]]>tail<![CDATA[open"), L"xtail<![CDATA[open");
}

TEST(CXmlDocument, LoadFailuresKeepThePreviousDocument)
{
    fvt_test::CTempDir temp;
    const std::wstring missing = temp / L"missing.config";
    CBuilt built;

    // The missing file is told by its HRESULT, so a caller can tell it from a file that exists but
    // doesn't parse.
    EXPECT_FALSE(built.doc.Load(missing, kMaxSettingFileBytes));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_FAILED_LOAD_XML_DOCUMENT);
    EXPECT_EQ(built.doc.m_err.m_hr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(built.doc.m_err.m_text,
              ErrorText(IDS_FAILED_LOAD_XML_DOCUMENT, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), missing));

    // Unlike the missing file, this one is read and fails in parsing: Open is still unclosed when
    // the root's end tag comes.
    const std::wstring malformed = temp.WriteFile(L"bad.config", "<FotivaSetting><Open></FotivaSetting>");
    EXPECT_FALSE(built.doc.Load(malformed, kMaxSettingFileBytes));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_FAILED_LOAD_XML_DOCUMENT);
    EXPECT_NE(built.doc.m_err.m_text.find(malformed), std::wstring::npos);

    CXmlNodePtr root;
    // Both failed loads must have left the template's document in place, so its root can still be
    // selected.
    EXPECT_TRUE(built.doc.SelectNode(L"FotivaSetting", root));
}

TEST(CXmlDocument, AMissingNodeNamesItsPath)
{
    CBuilt built;
    CXmlNodePtr node;
    EXPECT_FALSE(SelectXmlChild(built.doc.m_err, built.root, L"Version", node));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_FAILED_SELECT_SPECIFIED_NODE);
    EXPECT_EQ(built.doc.m_err.m_hr, E_FAIL);
    // A search from a node reports the path of that parent, starting at the document, then the
    // name that wasn't found below it.
    EXPECT_EQ(built.doc.m_err.m_text, L"The element #document/FotivaSetting -> Version is missing");

    // At the top a name that is not the root's says which root there is.
    EXPECT_FALSE(built.doc.SelectNode(L"Other", node));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_FAILED_SELECT_SPECIFIED_NODE);
    EXPECT_EQ(built.doc.m_err.m_text,
              L"The root element is 'FotivaSetting', not 'Other'");
    EXPECT_FALSE(built.doc.SelectNode(L"FotivaSetting/Version", node));
    // A search from the document reports the path as it was asked for. The root matched here, so
    // the message is about the missing child and not about the root's name.
    EXPECT_EQ(built.doc.m_err.m_text, L"The element FotivaSetting/Version is missing");

    // The path function is used while messages are made, so a null node gives a placeholder text.
    EXPECT_EQ(GetXmlNodePath(nullptr), L"(!null)");
}

TEST(CXmlDocument, ChildrenAreListedInOrder)
{
    CBuilt built;
    for (const wchar_t* text : {L"a", L"b", L"c"})
        ASSERT_TRUE(built.doc.AppendTextElement(built.root, L"Item", text));
    // A sibling of another name, which the list must leave out: the root has four children and the
    // count is 3.
    ASSERT_TRUE(built.doc.AppendTextElement(built.root, L"Other", L"x"));

    CXmlNodeListPtr list;
    long count = 0;
    ASSERT_TRUE(SelectXmlChildren(built.doc.m_err, built.root, L"Item", list));
    ASSERT_TRUE(GetXmlNodeCount(built.doc.m_err, list, count));
    ASSERT_EQ(count, 3);
    std::wstring joined;
    for (long i = 0; i < count; ++i) {
        CXmlNodePtr item;
        std::wstring text;
        ASSERT_TRUE(GetXmlNodeItem(built.doc.m_err, list, i, item));
        // An empty name reads the text of the item itself instead of a child's.
        ASSERT_TRUE(ReadXmlText(built.doc.m_err, item, L"", text));
        joined += text;
    }
    EXPECT_EQ(joined, L"abc");

    CXmlNodePtr item;
    // Indexes run from 0 to count - 1, so 3 is the first one past the end. It must come back as an
    // error and not as success with a null node.
    EXPECT_FALSE(GetXmlNodeItem(built.doc.m_err, list, 3, item));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_FAILED_GET_XML_NODE_ITEM);
}

TEST(CXmlDocument, EmptyNamesStandForTheParent)
{
    CBuilt built;
    CXmlNodePtr node;
    // With an empty name the parent itself is handed back, so a caller can write a value into the
    // given node or into a named child with the same code.
    ASSERT_TRUE(built.doc.CreateChildIfNamed(built.root, L"", node));
    EXPECT_EQ(node.p, built.root.p);
    // The node is the parent here, so there is nothing to append; a DOM node can't become its own
    // child.
    EXPECT_TRUE(built.doc.AppendChildIfNew(built.root, node));
    ASSERT_TRUE(CXmlDocument::SelectChildIfNamed(built.doc.m_err, built.root, L"", node));
    EXPECT_EQ(node.p, built.root.p);

    ASSERT_TRUE(built.doc.CreateChildIfNamed(built.root, L"Child", node));
    // With a name the same two calls must leave a new element under the root, which the search
    // below then finds.
    EXPECT_TRUE(built.doc.AppendChildIfNew(built.root, node));
    EXPECT_TRUE(SelectXmlChild(built.doc.m_err, built.root, L"Child", node));
    EXPECT_EQ(built.doc.m_err.m_id, 0u);
}

// A file is read from its bytes in any of the encodings a file names, and
// a value is its element's first child of the name, not a deeper one of
// the same name nor a comment before it.
TEST(CXmlDocument, FilesOfEachEncodingLoadAndChildrenAreFoundByName)
{
    // The word Name occurs in a comment, in a deeper element that comes first in document order,
    // and in two direct children. A search through all descendants would give "deep", and one that
    // kept the last match "second".
    const std::string body = "<Root><!-- Name --><Deep><Name>deep</Name></Deep><Other/><Name>first</Name>"
                             "<Name>second</Name></Root>";
    std::string utf16 = "\xFF\xFE";
    // Widens each character to two bytes, low byte first, to match the mark FF FE. This works only
    // while the body is plain ASCII. The braces matter: with parentheses the two arguments would
    // mean a repeat count and a character.
    for (char c : "<?xml version=\"1.0\" encoding=\"utf-16\"?>" + body)
        utf16 += std::string{c, '\0'};
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body},
        {"UTF-16 with its mark", utf16},
    };
    fvt_test::CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlDocument doc;
        ASSERT_TRUE(doc.Load(dir.WriteFile(L"file.xml", c.bytes), 1 << 20)) << doc.m_err.m_text;
        CXmlNodePtr root;
        ASSERT_TRUE(doc.SelectNode(L"Root", root));
        std::wstring text;
        EXPECT_TRUE(ReadXmlText(doc.m_err, root, L"Name", text));
        EXPECT_EQ(text, L"first");
        const wchar_t* const names[] = {L"Other", L"Name", L"None"};
        CXmlNodePtr nodes[3];
        // Looks up several names in one call. The results stand at the positions of their names,
        // so both arrays need the length that is passed.
        FindXmlChildren(root, names, nodes, 3);
        EXPECT_TRUE(nodes[0]);
        ASSERT_TRUE(nodes[1]);
        EXPECT_TRUE(ReadXmlText(doc.m_err, nodes[1], L"", text));
        EXPECT_EQ(text, L"first");
        // A name without a child leaves its entry null and isn't an error.
        EXPECT_FALSE(nodes[2]);
    }
}

TEST(CXmlDocument, SaveFailsIntoAMissingFolderAndLeavesNoFile)
{
    fvt_test::CTempDir temp;
    // Two levels of folders are missing. Save doesn't create them and reports a failed write
    // instead.
    const std::wstring path = temp / L"no\\such\\Fotiva64.config";
    CBuilt built;
    EXPECT_FALSE(built.doc.Save(path));
    EXPECT_EQ(built.doc.m_err.m_id, IDS_FAILED_WRITE_FILE);
    EXPECT_TRUE(FAILED(built.doc.m_err.m_hr));
}

TEST(CXmlDocument, SaveReplacesAnExistingFile)
{
    fvt_test::CTempDir temp;
    const std::wstring path = temp.WriteFile(L"Fotiva64.config", "old contents that are longer than the new ones");
    CBuilt built;
    ASSERT_TRUE(built.doc.Save(path)) << built.doc.m_err.m_text;
    // Remains of the old text would show here, and behind the new root they would also make the
    // load below fail, since text after the root isn't well-formed.
    EXPECT_EQ(fvt_test::ReadFileBytes(path).find("old"), std::string::npos);
    CXmlDocument loaded;
    EXPECT_TRUE(loaded.Load(path, kMaxSettingFileBytes));
}

TEST(CXmlDocument, WrappingIsLinearInTheEndMarkers)
{
    // A million end markers took a minute at quit when each split shifted
    // the rest of the text.
    std::wstring text = L"&";
    // The leading ampersand makes the text need wrapping, and the repeated end markers make it
    // split a million times.
    for (int i = 0; i < 1000000; ++i)
        text += L"]]>";
    fvt_test::ExpectWithinProcessorTime(20.0, [&] {
        const std::wstring wrapped = WrapCData(text);
        // The opening marker has 9 characters, the ampersand 1 and the closing marker 3. Each end
        // marker grows from 3 to 15: two brackets, a closing marker of 3, an opening marker of 9
        // and the remaining bracket.
        EXPECT_EQ(wrapped.size(), 9 + 1 + 1000000 * 15 + 3);
        EXPECT_EQ(UnwrapCData(wrapped), text);
    });
}

TEST(CXmlDocument, HostileFilesAreTheSystemsErrorInBoundedTime)
{
    // The names a0, a1 and so on all differ, so the element isn't refused for a repeated attribute
    // and the case tests their number alone.
    std::string attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    // 5000 uses of 5 bytes and an entity of 6000 make a file of about 31 KB; expanded, 5000 times
    // 6000 characters make 30 million.
    std::string entityUses;
    for (int i = 0; i < 5000; ++i)
        entityUses += "&big;";
    const std::string bigEntity = "<!ENTITY big \"" + std::string(6000, 'x') + "\">";
    const struct
    {
        const char* name;
        std::string bytes;
        // Document types and too many attributes have messages of their own; plain syntax faults
        // share the general load failure.
        UINT id;
        const wchar_t* inText;  // checked when not null
    } cases[] = {
        // Expanding it reads 30 MB out of 31 KB, for half a minute.
        {"entity used thousands of times",
         "<?xml version=\"1.0\"?><!DOCTYPE FotivaSetting [" + bigEntity + "]><FotivaSetting>" + entityUses
             + "</FotivaSetting>",
         IDS_XML_DOCUMENT_TYPE_DECLARED, nullptr},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY e SYSTEM \"file:///C:/windows/win.ini\">]><R>&e;</R>",
         IDS_XML_DOCUMENT_TYPE_DECLARED, nullptr},
        {"document type without entities", "<!DOCTYPE R><R/>", IDS_XML_DOCUMENT_TYPE_DECLARED, nullptr},
        // Each attribute was compared with all before it: half a minute.
        {"element of 100,000 attributes", "<FotivaSetting" + attributes + "/>", IDS_XML_TOO_MANY_ATTRIBUTES,
         L"more than 64 attributes"},
        {"unclosed element", "<?xml version=\"1.0\"?>\n<R>\n<Open>\n</R>", IDS_FAILED_LOAD_XML_DOCUMENT, L"(line "},
        {"cut short", "<R><A>text", IDS_FAILED_LOAD_XML_DOCUMENT, L"(line "},
    };
    fvt_test::CTempDir temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = temp.WriteFile(L"hostile.config", c.bytes);
        fvt_test::ExpectWithinProcessorTime(20.0, [&] {
            CXmlDocument doc;
            // Starts as true so that the check for false can pass only on what Load returned.
            bool loaded = true;
            // A fatal assertion leaves just the lambda, so the remaining cases still run.
            ASSERT_NO_THROW(loaded = doc.Load(path, kMaxSettingFileBytes));
            // Where MSXML honours the prohibition the parser itself refuses.
            if (c.id == IDS_XML_DOCUMENT_TYPE_DECLARED && doc.m_err.m_id == IDS_FAILED_LOAD_XML_DOCUMENT)
                return;
            EXPECT_FALSE(loaded);
            EXPECT_EQ(doc.m_err.m_id, c.id) << doc.m_err.m_text;
            EXPECT_NE(doc.m_err.m_text.find(path), std::wstring::npos) << doc.m_err.m_text;
            if (c.inText) {
                EXPECT_NE(doc.m_err.m_text.find(c.inText), std::wstring::npos) << doc.m_err.m_text;
            }
            // Not the text of the load's S_FALSE.
            EXPECT_EQ(doc.m_err.m_text.find(L"Invalid function"), std::wstring::npos) << doc.m_err.m_text;
        });
    }
}

// The parser under Wine says "error" at line 0, column 0 for every fault:
// the message then tells what our own check of the text found, and where.
TEST(CXmlDocument, DamagedFilesSayWhatIsWrongAndWhere)
{
    // Lines and columns count from 1, and an unexpected end is placed one past the last character:
    // the second line of the cut value has 14 characters, so the column is 15. A CR LF pair is one
    // line break, and a leading byte order mark takes no column. For a wrong end tag the position
    // is that of its name: in the case with Open, 15 + 6 characters and the two of the end tag's
    // opening come before column 24.
    const struct
    {
        const char* name;
        std::string bytes;
        const wchar_t* reason;  // null: the document type message
    } cases[] = {
        {"empty", "", L"unexpected end (line 1, column 1)"},
        {"only a declaration", "<?xml version=\"1.0\"?>\r\n", L"unexpected end (line 2, column 1)"},
        {"cut inside a value", "<FotivaSetting>\n  <Version>1.0", L"unexpected end (line 2, column 15)"},
        {"cut inside a tag", "<R><A b=\"1", L"unexpected end (line 1, column 11)"},
        {"end tag of another", "<FotivaSetting><Open></FotivaSetting>", L"not well-formed (line 1, column 24)"},
        {"text before the root", "Fotiva settings", L"not well-formed (line 1, column 1)"},
        {"second root", "<R/>\n<S/>", L"not well-formed (line 2, column 1)"},
        {"unknown entity", "<R>a &nbsp; b</R>", L"not well-formed (line 1, column 6)"},
        {"bare ampersand", "<R a=\"x & y\"/>", L"not well-formed (line 1, column 9)"},
        {"unquoted attribute", "<R a=1/>", L"not well-formed (line 1, column 6)"},
        {"control character", "<R>\x01</R>", L"not well-formed (line 1, column 4)"},
        {"not UTF-8", "\xEF\xBB\xBF<R>\n  <A>caf\xE9</A>\n</R>", L"not well-formed (line 2, column 9)"},
        {"document type", "<!DOCTYPE R [<!ENTITY e \"&e;&e;\">]><R>&e;</R>", nullptr},
    };
    fvt_test::CTempDir temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = temp.WriteFile(L"damaged.config", c.bytes);
        CXmlDocument doc;
        EXPECT_FALSE(doc.Load(path, kMaxSettingFileBytes));
        // The whole message is compared, so the reason must come before the path, as in the
        // arguments given here.
        CSimpleErr expected;
        if (c.reason)
            expected.Set(IDS_FAILED_LOAD_XML_DOCUMENT, c.reason, path);
        else
            expected.Set(IDS_XML_DOCUMENT_TYPE_DECLARED, path);
        EXPECT_EQ(doc.m_err.m_text, expected.m_text);
    }

    CXmlDocument doc;
    EXPECT_FALSE(doc.LoadXml(L"<R>\n<A></B>\n</R>"));
    // Text from memory has no path, so the message ends after the reason and its blank line. The
    // name B is the sixth character of the second line.
    EXPECT_EQ(doc.m_err.m_text, L"Failed to load the XML document - not well-formed (line 2, column 6)\n\n");
}

TEST(CXmlDocument, AFileAboveTheCeilingIsRefusedUnparsed)
{
    fvt_test::CTempDir temp;
    // The two tags add 7 bytes to the 1000 blanks, which gives the 1007 in the message.
    const std::string element = "<R>" + std::string(1000, ' ') + "</R>";
    const std::wstring path = temp.WriteFile(L"large.config", element);
    CXmlDocument doc;
    // The limit is inclusive: a file of exactly that size loads, and one byte less of allowance
    // refuses it.
    EXPECT_TRUE(doc.Load(path, element.size())) << doc.m_err.m_text;
    EXPECT_FALSE(doc.Load(path, element.size() - 1));
    EXPECT_EQ(doc.m_err.m_id, IDS_XML_DOCUMENT_TOO_LARGE);
    EXPECT_NE(doc.m_err.m_text.find(L"1007 bytes, at most 1006"), std::wstring::npos) << doc.m_err.m_text;
    EXPECT_NE(doc.m_err.m_text.find(path), std::wstring::npos) << doc.m_err.m_text;
}
