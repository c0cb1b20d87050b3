/*
 * Checks the archiver that opens a shortcut and passes the work on to an archiver for its target.
 * The fixture starts from an empty registry, adds the link and folder factories and fills a
 * temporary folder, and MakeLink writes shortcuts into it. The tests cover listing through a link,
 * targets that are refused, links that lead to links, the error text and cancelling. Some take the
 * archiver from the registry, others use a factory or the class directly.
 */
#include "ArchiveTestSupport.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"

#include "archive/ArchiverDir.h"
#include "archive/ArchiverLink.h"
#include "shell/ShellLink.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace archive_test;

namespace {

class ArchiverLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_linkFactory = std::make_shared<CArchiverFactoryLink>(L"");
        m_dirFactory = std::make_shared<CArchiverFactoryDir>(nullptr);
        CArchiverManager::GetInstance().AddFactory(m_linkFactory);
        // The link archiver needs this one as well: the items it lists through a link to a folder
        // come from the folder factory.
        CArchiverManager::GetInstance().AddFactory(m_dirFactory);
        m_dir.WriteFile(L"Photos\\a.jpg", "a");
        m_dir.WriteFile(L"Photos\\b.jpg", "bb");
        m_dir.WriteFile(L"Photos\\Sub\\c.jpg", "c");
        m_image = m_dir.WriteFile(L"image.jpg", "image");
    }

    // The target need not exist; one test links to a missing folder on purpose.
    std::wstring MakeLink(const std::wstring& name, const std::wstring& target)
    {
        const std::wstring link = m_dir / name;
        WriteShellLink(link, target);
        return link;
    }

    // Declared first and so destroyed last: the earlier factories return after the other members
    // are gone.
    CRegistryScope m_registry;
    fvt_test::CTempDir m_dir;
    std::wstring m_image;
    std::shared_ptr<CArchiverFactory> m_linkFactory;
    std::shared_ptr<CArchiverFactory> m_dirFactory;
};

}  // namespace

TEST_F(ArchiverLinkTest, ShortcutToAFolderListsTheFolder)
{
    // The upper-case extension checks that shortcuts are recognised whatever the case.
    const std::wstring link = MakeLink(L"To photos.LNK", m_dir / L"Photos");
    const CCountdownCanceller canceller;

    const auto archiver = CArchiverManager::GetInstance().CreateArchiver(ListOf(link), &canceller);

    // Also makes the static_cast further down valid.
    ASSERT_NE(dynamic_cast<CArchiverLink*>(archiver.get()), nullptr);
    EXPECT_EQ(archiver->GetFactory(), m_linkFactory);
    archiver->Open(ListOf(link));
    EXPECT_EQ(static_cast<CArchiverLink&>(*archiver).GetTarget(), m_dir / L"Photos");
    CFileItemList items;
    archiver->GetItems(items);
    // Sub, a.jpg and b.jpg; c.jpg lies a level deeper and is not listed.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetItemName(), L"Sub");
    for (const auto& item : items) {
        SCOPED_TRACE(item->GetItemName());
        // An item carries two factories: the one that made it, and the link factory through which
        // it was reached. Its name lies under the target folder, not under the shortcut.
        EXPECT_EQ(item->GetFactory(), m_dirFactory);
        EXPECT_EQ(item->GetLinkFactory(), m_linkFactory);
        EXPECT_EQ(item->GetName(), (m_dir.Path() / L"Photos" / item->GetItemName()).wstring());
    }
    std::shared_ptr<CFileItem> item;
    archiver->GetItem(item, L"b.jpg");
    EXPECT_EQ(item->GetSize(), 2);
    EXPECT_EQ(item->GetLinkFactory(), m_linkFactory);
}

TEST_F(ArchiverLinkTest, ShortcutsThatLeadNowhereUsefulAreNotTaken)
{
    const std::wstring toImage = MakeLink(L"image.lnk", m_image);
    const std::wstring toMissing = MakeLink(L"missing.lnk", m_dir / L"Gone");
    // image.jpg is a plain file, so nothing can exist below it and the target is a path without an
    // entry.
    const std::wstring toEntry = MakeLink(L"entry.lnk", m_image + L"\\in\\x.jpg");
    for (const std::wstring& link : {toImage, toMissing, toEntry}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(m_linkFactory->IsSupported(ListOf(link), link, L"lnk", nullptr, 0), ARCHIVER_UNSUPPORTED);
    }
    // With neither a list nor a path there is no shortcut to read, so the extension alone is not
    // enough.
    EXPECT_EQ(m_linkFactory->IsSupported(nullptr, L"", L"lnk", nullptr, 0), ARCHIVER_UNSUPPORTED);
    EXPECT_EQ(m_linkFactory->IsSupported(nullptr, m_image, L"jpg", nullptr, 0), ARCHIVER_UNSUPPORTED);
}

// Either the list or the path is enough to find the shortcut; the other may be null or empty.
TEST_F(ArchiverLinkTest, ShortcutFoundByItsListAlone)
{
    const std::wstring link = MakeLink(L"photos.lnk", m_dir / L"Photos");
    EXPECT_EQ(m_linkFactory->IsSupported(ListOf(link), L"", L"lnk", nullptr, 0), ARCHIVER_SUPPORTED);
    EXPECT_EQ(m_linkFactory->IsSupported(nullptr, link, L"LnK", nullptr, 0), ARCHIVER_SUPPORTED);
}

TEST_F(ArchiverLinkTest, UnopenedOrFailedArchiverNamesItsTarget)
{
    const std::wstring link = MakeLink(L"image.lnk", m_image);
    CArchiverLink archiver(L"");
    CFileItemList items;
    ATL::CComPtr<IStream> stream;

    // Before Open there is no inner archiver to pass calls to, and after a failed Open there still
    // is none, so the same error comes back.
    EXPECT_EQ(ThrownId([&] { archiver.GetItems(items); }), IDS_UNKNOWN_ARCHIVE_TYPE);
    EXPECT_EQ(ThrownId([&] { archiver.OpenStream(stream, CFileItem(), 0); }), IDS_UNKNOWN_ARCHIVE_TYPE);
    EXPECT_EQ(ThrownId([&] { archiver.Open(ListOf(link)); }), IDS_UNKNOWN_ARCHIVE_TYPE);
    // ThrownId gives just the identifier, so the exception is caught here to see that its text
    // names the target kept from the failed Open.
    try {
        archiver.GetItems(items);
        FAIL() << "no error";
    } catch (const my::CException& e) {
        EXPECT_NE(e.m_text.find(m_image), std::wstring::npos) << e.m_text;
    }
}

// The outer link leads to the inner one and that to Photos, so the same three items appear as
// through a single link.
TEST_F(ArchiverLinkTest, ShortcutToAShortcutIsFollowed)
{
    const std::wstring inner = MakeLink(L"inner.lnk", m_dir / L"Photos");
    const std::wstring outer = MakeLink(L"outer.lnk", inner);

    const auto archiver = CArchiverManager::GetInstance().CreateArchiver(ListOf(outer));

    ASSERT_NE(archiver, nullptr);
    archiver->Open(ListOf(outer));
    CFileItemList items;
    archiver->GetItems(items);
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(ArchiverLinkTest, ShortcutsThatPointAtEachOtherEnd)
{
    const std::wstring first = m_dir / L"first.lnk";
    const std::wstring second = m_dir / L"second.lnk";
    // Pointed at Photos at first so that second.lnk exists when first.lnk is linked to it;
    // rewriting it then closes the ring.
    WriteShellLink(second, m_dir / L"Photos");
    WriteShellLink(first, second);
    WriteShellLink(second, first);

    std::shared_ptr<CArchiver> archiver;
    EXPECT_EQ(ThrownId([&] { archiver = CArchiverManager::GetInstance().CreateArchiver(ListOf(first)); }), 0u);
    // A null archiver passes as well, since the cast of null gives null. What matters is that the
    // search ends, without an error and without a link archiver.
    EXPECT_EQ(dynamic_cast<CArchiverLink*>(archiver.get()), nullptr);
}

// The archiver comes straight from the factory, so the canceller is in place before Open does any
// work. A count of 0 stops it at its first question.
TEST_F(ArchiverLinkTest, CancelledBeforeResolving)
{
    const std::wstring link = MakeLink(L"photos.lnk", m_dir / L"Photos");
    const auto archiver = m_linkFactory->CreateArchiver();
    const CCountdownCanceller stopped(0);
    archiver->SetParent(&stopped);

    EXPECT_EQ(ThrownId([&] { archiver->Open(ListOf(link)); }), IDS_TERMINATED_BY_USER);
}
