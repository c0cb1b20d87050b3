#pragma once

#include "resources/strings/uikit.h"
#include "uikit/messages/Msg.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace fvt_test {

// A message sink that shows nothing: it records every text shown with its
// box type and answers from m_script while that lasts, then with OK
// (m_answer) or Cancel. Only Show is replaced, so every other operation
// reaches it through CMsg's own texts.
class CScriptedShow : public ::CMsg
{
public:
    explicit CScriptedShow(std::deque<int> script = {}) : m_script(std::move(script)) {}

    int Show(const std::wstring& text, UINT type) override
    {
        m_shown.push_back(text);
        m_shownTypes.push_back(type);
        if (m_script.empty())
            return m_answer ? IDOK : IDCANCEL;
        const int answer = m_script.front();
        m_script.pop_front();
        return answer;
    }

    std::deque<int> m_script;
    bool m_answer = true;
    std::vector<std::wstring> m_shown;
    std::vector<UINT> m_shownTypes;
};

// Besides, errors are recorded (ids and texts) without a box, and the
// start-up questions by their message ids (with the error and path they
// name), each answered with m_answer.
class CScriptedMsg : public CScriptedShow
{
public:
    int ShowError(const CSimpleErr& err) override
    {
        m_errors.push_back(err.m_id);
        m_errorTexts.push_back(err.m_text);
        return IDOK;
    }
    bool ConfirmContinueAfterConfigError(const std::wstring& path, const CSimpleErr& err) override
    {
        m_asked.push_back(IDS_CONFIG_ERROR_CANCEL_TO_FIX);
        m_askedPath = path;
        m_askedError = err;
        return m_answer;
    }
    bool ConfirmNewerConfig(const std::wstring& path) override
    {
        m_asked.push_back(IDS_CONFIG_NEWER_VERSION);
        m_askedPath = path;
        return m_answer;
    }

    // How often the error id was shown.
    size_t CountError(UINT id) const { return static_cast<size_t>(std::count(m_errors.begin(), m_errors.end(), id)); }
    // How often the question was asked.
    size_t CountAsked(UINT id) const { return static_cast<size_t>(std::count(m_asked.begin(), m_asked.end(), id)); }
    // Forgets what was shown and asked; the answers stay.
    void Clear()
    {
        m_errors.clear();
        m_errorTexts.clear();
        m_asked.clear();
        m_askedPath.clear();
        m_askedError = CSimpleErr();
        m_shown.clear();
        m_shownTypes.clear();
    }

    std::vector<UINT> m_errors;
    std::vector<std::wstring> m_errorTexts;
    std::vector<UINT> m_asked;
    std::wstring m_askedPath;
    // The last asked question's error.
    CSimpleErr m_askedError;
};

}  // namespace fvt_test
