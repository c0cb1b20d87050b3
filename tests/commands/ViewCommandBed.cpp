/*
 * Builds the bed in the order its parts depend on and settles the view after each command or
 * action, so callers see the finished layout.
 */
#include "ViewCommandBed.h"

#include "support/PngWriter.h"
#include "uikit/messages/ProgramMsg.h"

#include <string>

namespace commands_test {

CMsgSinkScope::CMsgSinkScope(::CMsg& sink) : m_previous(fvt::SetMsgSink(&sink))
{
}

CMsgSinkScope::~CMsgSinkScope()
{
    fvt::SetMsgSink(m_previous);
}

CViewCommandBed::CViewCommandBed(const std::vector<SIZE>& sizes)
{
    for (size_t i = 0; i < sizes.size(); ++i) {
        wchar_t name[32];
        // Two digits keep the name order equal to the order of sizes for up to 100 pictures.
        swprintf(name, 32, L"img%02zu.png", i);
        m_dir.WriteFile(name, fvt_test::WritePng({fvt_test::SolidFrame(sizes[i].cx, sizes[i].cy, 0xFF336699)}));
    }
    m_bed = std::make_unique<view_test::CViewBed>(&m_table);
    m_frame.emplace(&View(), m_bed->m_host.Handle());
    m_bed->Open(m_dir.Path().wstring());
    EXPECT_TRUE(Settle());
}

CViewCommandBed::~CViewCommandBed()
{
    // The frame goes first, as it holds the view's pointer and the bed's window handle.
    m_frame.reset();
    m_bed.reset();
}

void CViewCommandBed::Run(UINT id)
{
    EXPECT_TRUE(m_table.Route(id)) << id;
    EXPECT_TRUE(Settle()) << id;
}

void CViewCommandBed::RunAction(const fvt::CActionPtr& action)
{
    View().PushAction(action, false);
    EXPECT_TRUE(Settle());
}

}  // namespace commands_test
