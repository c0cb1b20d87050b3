#pragma once

#include "support/StandInFrameHost.h"
#include "document/Doc.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace view_test {

// A real view in the test host with its document, ticked by the test with
// an injected clock (the tick timer is stopped). Transition None.
class CViewBed
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The view's commands are the host's unless given (they outlive the
    // bed).
    explicit CViewBed(fvt::IMainViewCommands* commands = nullptr);
    ~CViewBed();
    CViewBed(const CViewBed&) = delete;
    CViewBed& operator=(const CViewBed&) = delete;

    // Advances the clock by ms and sends one tick; answers the status.
    DWORD Tick(DWORD ms = 16);
    // Ticks until the view is idle (status 0) and its device has its size;
    // false at the deadline.
    bool Settle();
    // Lists a folder with the listing task and hands it to the document as
    // the open command does.
    void Open(const std::wstring& folder, const std::wstring& itemName = {});
    // Paints the view now.
    void Paint();

    DWORD m_now = 10000;
    fvt_standin::CStandInFrameHost m_host;
    fvt::CDoc m_doc;
    fvt::CMainView m_view;
};

// The frame the view draws, read back before it is presented: Wine shows a
// Direct3D child window black to a screen read-back. Empty while the view
// has no device yet.
fvt_test::CPixels DrawWithoutPresent(fvt::CMainView& view);

// A folder of count solid-colour PNGs "img00.png", ...; the colour of each.
struct CColourFolder
{
    explicit CColourFolder(int count);
    fvt_test::CTempDir m_dir;
    std::vector<uint32_t> m_colours;  // 0x00RRGGBB
};

// A test suite that shares one view over a folder of Count colour pictures.
// TSuite may hide Prepare, which runs on the new bed before the folder
// opens.
template <class TSuite, int Count>
class CSharedViewBedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<CColourFolder>(Count);
        s_bed = std::make_unique<CViewBed>();
        TSuite::Prepare(*s_bed);
        s_bed->Open(s_folder->m_dir.Path().wstring());
    }
    static void TearDownTestSuite()
    {
        s_bed.reset();
        s_folder.reset();
    }
    static void Prepare(CViewBed&) {}

    CViewBed& Bed() { return *s_bed; }
    fvt::CMainView& View() { return s_bed->m_view; }

    static inline std::unique_ptr<CColourFolder> s_folder;
    static inline std::unique_ptr<CViewBed> s_bed;
};

}  // namespace view_test
