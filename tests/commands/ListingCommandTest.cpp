/*
 * Runs searches, reloads and the skip-empty-folder toggle against a bed that shows a real
 * temporary folder or archive. The tests then read the outcome from the view's shown targets, the
 * navigation history, the recorded change events and the bed's error list. The history is shared
 * beyond a single test, so the fixture empties it before and after, which keeps the record counts
 * exact.
 */
#include "LoadTestSupport.h"
#include "ShownFolderBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/view.h"

#include "archive/PasswordManager.h"
#include "document/ListThread.h"
#include "document/NaviHistory.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/PngWriter.h"
#include "support/PromptWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using commands_test::CShownFolderBed;

namespace {

// Records the origin and the record of every change event of the document.
class CChangeRecorder : public CEventListener
{
public:
    // The cast is unchecked, so attach the recorder only to listeners whose argument is a
    // CDocChangeEvent.
    void OnEvent(void*, void* argument) override
    {
        const auto* event = static_cast<const fvt::CDocChangeEvent*>(argument);
        m_origins.push_back(event->m_origin);
    }

    std::vector<void*> m_origins;
};

class ListingCommand : public ::testing::Test
{
protected:
    void SetUp() override { fvt::GetNaviHistory().Clear(); }
    void TearDown() override { fvt::GetNaviHistory().Clear(); }

    // The address of m_source serves as the origin of the search, which lets a test recognise its
    // own change events.
    void Search(const wchar_t* text, bool push = false) { m_bed.m_table->RunSearchFilter(text, push, &m_source); }
    // Current() is dereferenced at once, so something must have been shown before this is called.
    std::wstring CursorPattern() const
    {
        const fvt::CNaviHistory& history = fvt::GetNaviHistory();
        const auto& filter = history.Current()->m_searchFilter;
        return filter ? filter->GetPattern() : L"(none)";
    }

    fvt_test::CTempDir m_dir;
    // Declared after m_dir and therefore destroyed before it, so the bed is gone when the folder's
    // object goes.
    CShownFolderBed m_bed;
    int m_source = 0;
};

}  // namespace

TEST_F(ListingCommand, TypingAndRefiningMakeOneRecordAndClearingRemovesTheFilter)
{
    for (const wchar_t* name : {L"apple.png", L"apricot.png", L"banana.png"})
        m_dir.WriteFile(name, fvt_test::WritePng({fvt_test::SolidFrame(20, 20, 0xFF406080)}));
    m_bed.Show(m_dir.Path().wstring());
    auto recorder = std::make_shared<CChangeRecorder>();
    // Attached after Show, so the first listing adds nothing to the recorded origins.
    m_bed.m_doc.GetTargetListeners().Add(recorder);
    fvt::CNaviHistory& history = fvt::GetNaviHistory();

    Search(L"ap");
    EXPECT_EQ(m_bed.m_view.GetShownTargets().size(), 2u);
    Search(L"apr");
    // Show made one record and "ap" a second; "apr" then took the place of "ap".
    ASSERT_EQ(history.GetCount(), 2u) << "the refinement replaces the record";
    EXPECT_EQ(CursorPattern(), L"apr");
    ASSERT_EQ(m_bed.m_view.GetShownTargets().size(), 1u);
    EXPECT_EQ(m_bed.ShownName(0), L"apricot.png");
    EXPECT_FALSE(history.At(1)->m_searchFilter) << "back leads to the unfiltered list";
    EXPECT_EQ(recorder->m_origins, (std::vector<void*>{&m_source, &m_source}));

    Search(L"");
    EXPECT_EQ(CursorPattern(), L"(none)");
    EXPECT_EQ(m_bed.m_view.GetShownTargets().size(), 3u);
    Search(L"b", true);
    Search(L"ban", true);
    // Clearing the text kept the count at two, so the two pushed searches bring it to four.
    EXPECT_EQ(history.GetCount(), 4u) << "each pushed search is a record of its own";
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

// A settings file of an earlier run may hold the search template as not in
// use; what the user types still filters, with the template's flags.
TEST_F(ListingCommand, ATemplateSavedAsNotInUseStillFilters)
{
    for (const wchar_t* name : {L"apple.png", L"apricot.png", L"banana.png"})
        m_dir.WriteFile(name, fvt_test::WritePng({fvt_test::SolidFrame(20, 20, 0xFF406080)}));
    m_bed.Show(m_dir.Path().wstring());
    fvt::CSearchText& initial = GetCurrentSetting().InitialPath.SearchFilter;
    const fvt::CSearchText saved = initial;
    initial.Set(false, fvt::SearchTextFlags::ESCAPE_REGEX | fvt::SearchTextFlags::NOT, L"", L"");
    Search(L"ap");
    // Put back before the first ASSERT: a failing ASSERT leaves the test at once, and the changed
    // template would then reach later tests.
    initial = saved;
    // "ap" matches apple and apricot; NOT inverts that and leaves banana.
    ASSERT_EQ(m_bed.m_view.GetShownTargets().size(), 1u);
    EXPECT_EQ(m_bed.ShownName(0), L"banana.png") << "the template's NOT flag holds";
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

TEST_F(ListingCommand, NothingShownRefusesReloadAndSearch)
{
    Search(L"x");
    m_bed.Command(ID_RELOAD);
    EXPECT_EQ(m_bed.m_msg.m_errors, (std::vector<UINT>{IDS_NO_LAYOUT, IDS_NO_LAYOUT}));
    EXPECT_EQ(fvt::GetNaviHistory().GetCount(), 0u);
}

TEST_F(ListingCommand, ReloadForgetsTheArchivesPasswordAndListsAgain)
{
    const std::wstring zip = m_dir / L"pictures.zip";
    load_test::WriteZip(zip, "a.png", fvt_test::WritePng({fvt_test::SolidFrame(20, 20, 0xFF806040)}));
    m_bed.Show(zip);
    ASSERT_EQ(m_bed.m_view.GetShownTargets().size(), 1u);
    // A prompt the user cancelled, for another archive, and a password
    // stored for the shown one.
    fvt_test::CPromptWindow prompts;
    CPasswordManager& passwords = prompts.manager;
    bool cancelled = false;
    passwords.GetPassword(m_dir / L"other.zip", std::wstring(), PASSWORD_ASK_ONLY, cancelled);
    ASSERT_TRUE(cancelled);
    passwords.SetPassword(zip, L"secret");
    // The cancelled prompt counts as an entry beside the stored password, hence two. The reload
    // must drop both.
    ASSERT_EQ(passwords.GetCount(), 2u);

    m_bed.Command(ID_RELOAD);
    EXPECT_EQ(passwords.GetCount(), 0u);
    // The list thread may already have taken the request, so either a pending request or a state
    // other than IDLE shows that a new listing began.
    EXPECT_TRUE(m_bed.m_doc.GetListThread()->IsRequested() ||
                m_bed.m_doc.GetListThread()->GetState() != fvt::CListThread::IDLE);
    EXPECT_TRUE(m_bed.m_msg.m_errors.empty());
}

TEST_F(ListingCommand, SkipEmptyFolderToggles)
{
    bool& skip = m_bed.m_setting.UI.SkipEmptyFolder;
    const bool initial = skip;
    m_bed.Command(ID_SKIP_EMPTY_FOLDER);
    EXPECT_EQ(skip, !initial);
    m_bed.Command(ID_SKIP_EMPTY_FOLDER);
    EXPECT_EQ(skip, initial);
}
