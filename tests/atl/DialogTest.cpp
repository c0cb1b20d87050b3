/*
 * Runs dialogs through modal, modeless and failed creation and checks when an object is bound to a
 * window and when it lets go. The main test dialog builds its template in memory: DoInitTemplate
 * fills the byte buffer and GetHeader exposes it, with null meaning there is no template. Its
 * message map sends both the button and the cancel command to one handler, which records the id
 * and ends the dialog. The remaining classes provoke failures and check that no binding is left
 * over.
 */
#include "atl/AtlDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT WM_ASK = WM_APP + 1;
constexpr WORD ID_BUTTON = 1001;

// An extended dialog template in memory: a popup with one push button.
class CTestTemplate
{
public:
    // Null until Build has run, which is how CBrokenDialog comes to have no template.
    const void* GetHeader() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

    // Writes the fields in the fixed order and widths of the extended dialog template, so no call
    // may be moved or change its size. Clearing first keeps a rebuild from appending to old bytes.
    void Build(DWORD style)
    {
        m_bytes.clear();
        // Version 1 followed by 0xFFFF marks the extended layout.
        Word(1);
        Word(0xFFFF);
        Dword(0);  // help id
        Dword(0);  // extended style
        // DS_SETFONT obliges the template to carry the size, weight, italic, charset and face name
        // written after the title.
        Dword(style | DS_SETFONT | DS_MODALFRAME);
        Word(1);  // one item
        Shorts({0, 0, 120, 60});
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(L"Test dialog");
        Word(8);
        Word(FW_NORMAL);
        m_bytes.push_back(0);  // not italic
        m_bytes.push_back(DEFAULT_CHARSET);
        Text(L"MS Shell Dlg");

        // Each item must start on a four-byte boundary. The header takes 86 bytes here, so two
        // zero bytes are added to make 88.
        m_bytes.resize((m_bytes.size() + 3) & ~size_t{3});
        Dword(0);  // help id
        Dword(0);  // extended style
        Dword(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
        Shorts({10, 10, 50, 14});
        Dword(ID_BUTTON);
        // 0xFFFF announces that the next word is a predefined class number and not the start of a
        // class name.
        Word(0xFFFF);
        Word(0x0080);  // the button class
        Text(L"Go");
        Word(0);  // no creation data
    }

private:
    void Word(WORD value) { Append(&value, sizeof value); }
    void Dword(DWORD value) { Append(&value, sizeof value); }
    void Shorts(std::initializer_list<short> values)
    {
        for (const short value : values)
            Append(&value, sizeof value);
    }
    // The size includes the terminating null, which the template format needs to find the end of
    // the string.
    void Text(const std::wstring& text) { Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }
    void Append(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }

    std::vector<BYTE> m_bytes;
};

class CTestDialog : public WTL::CIndirectDialogImpl<CTestDialog, CTestTemplate>
{
public:
    explicit CTestDialog(DWORD style = WS_POPUP | WS_VISIBLE) : m_style(style) {}

    BEGIN_MSG_MAP(CTestDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_ASK, OnAsk)
        COMMAND_ID_HANDLER(ID_BUTTON, OnButton)
        COMMAND_ID_HANDLER(IDCANCEL, OnButton)
    END_MSG_MAP()

    void DoInitTemplate()
    {
        ++m_builds;
        m_Template.Build(m_style);
    }
    void OnFinalMessage(HWND window) override { m_finalWindow = window; }

    int m_builds = 0;
    LPARAM m_initParam = 0;
    bool m_clickOnInit = false;
    WORD m_commandId = 0;
    HWND m_finalWindow = nullptr;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        m_initParam = lParam;
        // The click is posted, not sent, so it is handled only after initialisation has returned
        // and the dialog's message loop runs. Without it the modal test would wait for a user.
        if (m_clickOnInit)
            ::PostMessageW(GetDlgItem(ID_BUTTON), BM_CLICK, 0, 0);
        return TRUE;
    }
    // Answers with a value different from its input, so 41 must come back as 42.
    LRESULT OnAsk(UINT, WPARAM wParam, LPARAM, BOOL&) { return static_cast<LRESULT>(wParam) + 1; }
    LRESULT OnButton(WORD, WORD id, HWND, BOOL&)
    {
        m_commandId = id;
        EndDialog(id);
        return 0;
    }

    DWORD m_style;
};

TEST(DialogTest, AModalDialogFromAnInMemoryTemplateRunsUntilACommandEndsIt)
{
    CTestDialog dialog;
    dialog.m_clickOnInit = true;
    // The return value is the id given to EndDialog, and 77 travels to WM_INITDIALOG as its
    // lParam.
    EXPECT_EQ(ID_BUTTON, dialog.DoModal(nullptr, 77));
    EXPECT_EQ(77, dialog.m_initParam);
    EXPECT_EQ(ID_BUTTON, dialog.m_commandId);
    EXPECT_NE(nullptr, dialog.m_finalWindow);
    EXPECT_EQ(nullptr, dialog.m_hWnd);

    // A second run reuses the template built by the first.
    EXPECT_EQ(ID_BUTTON, dialog.DoModal(nullptr));
    EXPECT_EQ(1, dialog.m_builds);
}

TEST(DialogTest, AModelessDialogOpensAnswersThroughMsgResultAndCloses)
{
    CTestDialog dialog;
    const HWND window = dialog.Create(nullptr, 5);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(5, dialog.m_initParam);
    EXPECT_TRUE(::IsWindowVisible(window));

    // A handled message answers through DWLP_MSGRESULT.
    EXPECT_EQ(42, ::SendMessageW(window, WM_ASK, 41, 0));
    EXPECT_EQ(42, ::GetWindowLongPtrW(window, DWLP_MSGRESULT));

    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(IDCANCEL, dialog.m_commandId);
    // The handler's EndDialog must also destroy a modeless window, and do so before SendMessage
    // returns.
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(window, dialog.m_finalWindow);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(DialogTest, AModelessDialogWhoseObjectGoesFirstIsDestroyed)
{
    // Kept outside the block so the handle can still be tested once the dialog object is gone.
    HWND window = nullptr;
    {
        CTestDialog dialog;
        window = dialog.Create(nullptr);
        ASSERT_NE(nullptr, window);
    }
    EXPECT_FALSE(::IsWindow(window));
}

// Fails its template: nothing is created and the caller learns why.
class CBrokenDialog : public WTL::CIndirectDialogImpl<CBrokenDialog, CTestTemplate>
{
public:
    BEGIN_MSG_MAP(CBrokenDialog)
    END_MSG_MAP()

    void DoInitTemplate() {}
};

TEST(DialogTest, AMissingTemplateCreatesNothing)
{
    CBrokenDialog dialog;
    EXPECT_EQ(-1, dialog.DoModal(nullptr));
    // Read before the Create below, which may set another error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), ::GetLastError());
    EXPECT_EQ(nullptr, dialog.Create(nullptr));
}

}  // namespace

namespace {

// Names a dialog resource that does not exist.
class CMissingResourceDialog : public ATL::CDialogImpl<CMissingResourceDialog>
{
public:
    enum { IDD = 0x7FFE };

    BEGIN_MSG_MAP(CMissingResourceDialog)
    END_MSG_MAP()
};

class CPlainWindow : public ATL::CWindowImpl<CPlainWindow, ATL::CWindowW, ATL::CWinTraits<WS_POPUP, 0>>
{
public:
    BEGIN_MSG_MAP(CPlainWindow)
    END_MSG_MAP()
};

TEST(DialogTest, AFailedCreationLeavesNothingForTheNextWindow)
{
    // Receives the class name from a live window, because the test has no fixed name to refer to.
    wchar_t className[64] = {};
    {
        CPlainWindow window;
        ASSERT_NE(nullptr, window.Create(nullptr));
        ::GetClassNameW(window, className, 64);
        // Only the window goes. Its class stays registered, which lets the stray window below be
        // created by name.
        window.DestroyWindow();
    }

    CMissingResourceDialog dialog;
    EXPECT_EQ(-1, dialog.DoModal(nullptr));
    EXPECT_EQ(nullptr, dialog.Create(nullptr));
    EXPECT_EQ(nullptr, dialog.m_hWnd);

    // A window of that class made without an object must not bind to the failed dialog.
    const HWND stray = ::CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, stray);
    // If the failed dialog were still waiting to be bound, the first message to the stray window
    // would attach it, and m_hWnd would hold that handle.
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    ::DestroyWindow(stray);
}

}  // namespace
