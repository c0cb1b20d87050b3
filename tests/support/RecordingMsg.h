#pragma once

#include "uikit/messages/ProgramMsg.h"

#include <string>

namespace fvt_test {

// The program's message sink with its real message dialog, remembering the
// last text and type it showed. Put in place for a test with
// fvt::SetMsgSink and answered through a CDialogDriver.
class CRecordingMsg : public fvt::CMsg
{
public:
    int ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type) override
    {
        ++m_count;
        m_lastText = text;
        m_lastType = type;
        return fvt::CMsg::ShowMessage(text, caption, type);
    }

    int m_count = 0;
    std::wstring m_lastText;
    UINT m_lastType = 0;
};

// Puts a sink in place for one scope.
class CMsgSinkScope
{
public:
    explicit CMsgSinkScope(::CMsg* sink) : m_previous(fvt::SetMsgSink(sink)) {}
    ~CMsgSinkScope() { fvt::SetMsgSink(m_previous); }
    CMsgSinkScope(const CMsgSinkScope&) = delete;
    CMsgSinkScope& operator=(const CMsgSinkScope&) = delete;

private:
    ::CMsg* m_previous;
};

}  // namespace fvt_test
