#pragma once

#include "atl/AtlDialog.h"
#include "foundation/EventListener.h"
#include "support/MessagePump.h"
#include "support/ToyDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fvt_test {

// The toy setting dialog, modeless, sending its controls' notifications
// back to them as the program's dialogs do.
class CToyHost : public ATL::CDialogImpl<CToyHost>
{
public:
    static constexpr int IDD = toy_dialog::IDD;

    CToyHost()
    {
        Create(nullptr);
        ShowWindow(SW_SHOW);
    }
    ~CToyHost() override { DestroyWindow(); }

    HWND Item(int id) const { return GetDlgItem(id); }

    BEGIN_MSG_MAP(CToyHost)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()
};

// Counts the events of a listener list and keeps their arguments.
struct CEventCounter
{
    void OnEvent(void* sender, void* argument)
    {
        lastSender = sender;
        arguments.push_back(argument);
    }
    std::shared_ptr<CEventListener> Listener() { return MakeMemfunListener(this, &CEventCounter::OnEvent); }
    int Count() const { return static_cast<int>(arguments.size()); }

    void* lastSender = nullptr;
    std::vector<void*> arguments;
};

// Types the text into an edit as keystrokes do, one character at a time.
inline void Type(HWND edit, const std::wstring& text)
{
    for (const wchar_t c : text)
        ::SendMessageW(edit, WM_CHAR, c, 1);
}

// Replaces the edit's text as a user selecting all and typing does.
inline void Retype(HWND edit, const std::wstring& text)
{
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    Type(edit, text);
}

// Tells the dialog that a control sent a notification, as the control does.
inline void Notify(HWND dialog, HWND control, WORD code)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

}  // namespace fvt_test
