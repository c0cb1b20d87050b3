#include "resources/strings/foundation.h"
#include "uikit/messages/UikitGlobals.h"

#include "support/ThrownId.h"
#include "uikit/messages/ProgramMsg.h"

#include <gtest/gtest.h>

TEST(UikitGlobals, MakeTheProgramSinkAndTheNewItemTextForTheRun)
{
    EXPECT_EQ(fvt_test::ThrownId([] { GetNewItemText(); }), IDS_INTERNAL_ERROR);
    {
        const CStartupGlobals globals{kFoundationGlobals, kUikitGlobals};
        EXPECT_EQ(GetNewItemText(), L"Insert new item");
        fvt::CMsg& sink = fvt::GetProgramMsg();
        EXPECT_EQ(&fvt::GetMsgSink(), &sink);
        // Putting the program's own back keeps no pointer to it.
        fvt::CMsg other;
        fvt::SetMsgSink(&other);
        EXPECT_EQ(fvt::SetMsgSink(&sink), &other);
        EXPECT_EQ(&fvt::GetMsgSink(), &sink);
    }
    EXPECT_EQ(fvt_test::ThrownId([] { GetNewItemText(); }), IDS_INTERNAL_ERROR);
    // Outside a run the sink is made on first use.
    EXPECT_EQ(&fvt::GetMsgSink(), &fvt::GetProgramMsg());
}
