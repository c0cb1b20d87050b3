/*
 * Keeps one program-wide message object and a replaceable sink that falls back to it.
 */
#include "uikit/ProgramMsg.h"

#include "uikit/FontSetting.h"

namespace fvt {

namespace {

::CMsg* g_sink = nullptr;

}  // namespace

void CMsg::ApplyFontSetting(const CSimpleFontSetting& font)
{
    m_dlg.SetFontSetting(font, false);
}

CMsg& GetProgramMsg()
{
    static CMsg msg;
    return msg;
}

::CMsg& GetMsgSink()
{
    return g_sink ? *g_sink : GetProgramMsg();
}

::CMsg* SetMsgSink(::CMsg* sink)
{
    ::CMsg* previous = g_sink ? g_sink : &GetProgramMsg();
    // Null selects the fallback again; the returned pointer is never null.
    g_sink = sink;
    return previous;
}

}  // namespace fvt
