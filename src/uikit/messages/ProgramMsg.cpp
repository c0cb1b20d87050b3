#include "uikit/messages/ProgramMsg.h"

#include "uikit/drawing/FontSetting.h"

#include <memory>

namespace fvt {

namespace {

::CMsg* g_sink = nullptr;  // null: the program's own

std::unique_ptr<CMsg>& ProgramMsg()
{
    static std::unique_ptr<CMsg> msg;
    return msg;
}

}  // namespace

void CMsg::ApplyFontSetting(const CSimpleFontSetting& font)
{
    m_dlg.SetFontSetting(font, false);
}

CMsg& GetProgramMsg()
{
    if (!ProgramMsg())
        CreateProgramMsg();
    return *ProgramMsg();
}

void CreateProgramMsg()
{
    ProgramMsg() = std::make_unique<CMsg>();
}

void DestroyProgramMsg()
{
    ProgramMsg().reset();
}

::CMsg& GetMsgSink()
{
    return g_sink ? *g_sink : GetProgramMsg();
}

::CMsg* SetMsgSink(::CMsg* sink)
{
    ::CMsg* previous = g_sink ? g_sink : &GetProgramMsg();
    // The program's own is kept as null: it does not outlive its step.
    g_sink = sink == ProgramMsg().get() ? nullptr : sink;
    return previous;
}

}  // namespace fvt
