/*
 * Checks the bed that other command tests stand on: that starting it gives a visible frame, a view
 * and the global command table, that it opens its temporary folder first, and that a command's
 * failure reaches the scripted sink instead of a message box.
 */
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "resources/CommandIds.h"
#include "resources/strings/shell.h"

#include "commands/table/CommandTable.h"
#include "document/Doc.h"
#include "view/MainView.h"

#include <gtest/gtest.h>

namespace {

using commands_test::CProgramBed;

TEST(ProgramBedTest, TheProgramsObjectsStandOverATemporaryFolder)
{
    CProgramBed bed;
    ASSERT_TRUE(bed.Start());
    EXPECT_TRUE(::IsWindowVisible(bed.FrameWindow()));
    EXPECT_TRUE(bed.View().IsWindow());
    // Code that looks up the global table must find the bed's own.
    EXPECT_EQ(&bed.Table(), CCommandTable::Instance);
    EXPECT_FALSE(bed.Doc().IsOpening());
    EXPECT_FALSE(bed.Root().empty());
}

TEST(ProgramBedTest, TheFirstShowOpensTheTemporaryFolder)
{
    CProgramBed bed;
    // Written before Start, so that the first listing already finds them.
    commands_test::WritePictures(bed.Root(), 3);
    ASSERT_TRUE(bed.Start());
    EXPECT_EQ(bed.Root(), bed.ShownPath());
    EXPECT_EQ((std::vector<std::wstring>{L"p01.png", L"p02.png", L"p03.png"}), bed.ShownNames());
    EXPECT_TRUE(bed.Msg().m_errors.empty());
}

TEST(ProgramBedTest, ACommandSentToTheFrameReportsThroughTheScriptedSink)
{
    CProgramBed bed;
    ASSERT_TRUE(bed.Start());
    // Drops messages from the start, so the comparison below sees the command's error alone.
    bed.Msg().Clear();
    // Nothing was dropped: nothing to open.
    bed.Command(ID_OPEN_DROPPED);
    EXPECT_EQ(std::vector<UINT>{IDS_FAILED_GET_PATHS}, bed.Msg().m_errors);
}

}  // namespace
