#pragma once

#include "uikit/Msg.h"

#include <string>
#include <vector>

namespace commands_test {

// A message sink that shows nothing: it records the errors shown and the
// start-up questions asked (by their message ids) and gives the scripted
// answer to every question.
class CScriptedMsg : public ::CMsg
{
public:
    int ShowError(const CSimpleErr& err) override
    {
        m_errors.push_back(err.m_id);
        m_errorTexts.push_back(err.m_text);
        return IDOK;
    }
    int Show(const std::wstring& text, UINT) override
    {
        m_shown.push_back(text);
        return m_answer ? IDOK : IDCANCEL;
    }
    bool ConfirmContinueAfterError(const CSimpleErr& err) override
    {
        m_asked.push_back(kContinueAfterError);
        m_askedText = err.m_text;
        return m_answer;
    }
    bool ConfirmContinueAfterConfigError(const std::wstring& path, const CSimpleErr&) override
    {
        m_asked.push_back(kContinueAfterConfigError);
        m_askedPath = path;
        return m_answer;
    }
    bool ConfirmNewerConfig() override
    {
        m_asked.push_back(kNewerConfig);
        return m_answer;
    }

    static constexpr UINT kContinueAfterError = 53589;
    static constexpr UINT kContinueAfterConfigError = 53590;
    static constexpr UINT kNewerConfig = 53591;

    bool m_answer = true;  // OK to every question
    std::vector<UINT> m_errors;
    std::vector<std::wstring> m_errorTexts;
    std::vector<UINT> m_asked;
    std::wstring m_askedPath;
    std::wstring m_askedText;
    std::vector<std::wstring> m_shown;
};

}  // namespace commands_test
