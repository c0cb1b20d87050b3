/*
 * Builds the texts of errors and questions and reduces the user's answer to a dialog result or a
 * yes/no. The question methods go through the private Ask helpers or straight to the ShowString
 * family, which load or format a string resource and hand it to the virtual Show. A derived class
 * therefore redirects all of these by overriding Show alone. CMessageBoxMsg does so to add a
 * caption and an owner window, and passes the result on to its own virtual ShowMessage.
 */
#include "uikit/messages/Msg.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "resources/strings/uikit.h"
#include "shell/FileFunctions.h"

#include <shlwapi.h>

#include <mutex>
#include <sstream>

namespace {

// Questions offer OK and Cancel; the helpers compare the result with IDOK, so Cancel and the
// failure value 0 both mean no.
constexpr UINT kQuestionType = MB_OKCANCEL | MB_ICONEXCLAMATION;
constexpr size_t kMaxListedNames = 10;

// Loaded on first use and kept; a failed load is tried again next time.
const std::wstring& Caption(UINT id)
{
    // The lock covers the test and the load, so two threads cannot fill a string at once. The
    // returned reference outlives the lock because the strings are static and are not written
    // again once filled.
    static std::mutex mutex;
    static std::wstring error;
    static std::wstring query;
    // There is one slot for the error caption and one for every other id, so a third caption would
    // need its own string here.
    std::wstring& caption = id == IDS_ERROR_CAPTION ? error : query;
    const std::lock_guard<std::mutex> lock(mutex);
    if (caption.empty())
        LoadResourceString(caption, id, true);
    return caption;
}

}  // namespace

std::wstring JoinOverwriteNames(const std::vector<std::wstring>& names)
{
    return JoinCapped(names, L"\r\n", kMaxListedNames);
}

std::wstring JoinOverwriteNames(const std::list<std::wstring>& names)
{
    return JoinCapped(names, L"\r\n", kMaxListedNames);
}

int CMsg::ShowError(const CSimpleErr& err)
{
    return Show(err.m_text, MB_OK | MB_ICONERROR);
}

int CMsg::Show(const std::wstring& text, UINT type)
{
    return ::MessageBoxW(nullptr, text.c_str(), L"", type);
}

bool CMsg::ConfirmLoseWork()
{
    return Ask(IDS_CONFIRM_LOSE_WORK);
}

bool CMsg::ConfirmCreateFolder(const std::wstring& folder)
{
    return Ask1(IDS_CONFIRM_CREATE_FOLDER, folder);
}

bool CMsg::QueryFolderExists(const std::wstring& folder)
{
    // The question is reached only when the path is not an existing folder; a plain file of that
    // name also leads to it.
    return ::PathIsDirectoryW(folder.c_str()) || ConfirmCreateFolder(folder);
}

bool CMsg::EnsureFolderAsk(const std::wstring& folder)
{
    // The folder is created only after a yes, and true means that both the answer and the creation
    // succeeded.
    return ConfirmCreateFolder(folder) && CreateFolderShowingError(folder);
}

bool CMsg::EnsureFolder(const std::wstring& folder)
{
    // Goes through the virtual EnsureFolderAsk, so a derived class that changes the question or
    // the creation changes this path too.
    return ::PathIsDirectoryW(folder.c_str()) || EnsureFolderAsk(folder);
}

bool CMsg::ConfirmOverwrite(const std::wstring& path)
{
    return Ask1(IDS_CONFIRM_OVERWRITE_FILE, path);
}

bool CMsg::QueryOverwriteIfExists(const std::wstring& path)
{
    // PathFileExistsW is also true for a folder, so an existing folder of that name brings up the
    // question as well.
    return !::PathFileExistsW(path.c_str()) || ConfirmOverwrite(path);
}

bool CMsg::ConfirmOverwriteList(const std::vector<std::wstring>& names)
{
    return AskOverwriteList(names.size(), JoinOverwriteNames(names));
}

bool CMsg::ConfirmOverwriteList2(const std::list<std::wstring>& names)
{
    return AskOverwriteList(names.size(), JoinOverwriteNames(names));
}

bool CMsg::ConfirmResetShortcuts()
{
    return Ask(IDS_CONFIRM_RESET_SHORTCUT_KEYS);
}

bool CMsg::ConfirmOverwriteShortcut(const std::wstring& existing)
{
    return Ask1(IDS_CONFIRM_OVERWRITE_SHORTCUT_KEY, existing);
}

bool CMsg::ConfirmContinueAfterConfigError(const std::wstring& path, const CSimpleErr& err)
{
    return ShowFormatted(IDS_CONFIG_ERROR_CANCEL_TO_FIX, path, err.m_text, kQuestionType) == IDOK;
}

bool CMsg::ConfirmNewerConfig(const std::wstring& path)
{
    return Ask1(IDS_CONFIG_NEWER_VERSION, path);
}

bool CMsg::ConfirmTerminatePrinting()
{
    // This question has Yes and No buttons, so its answer is compared with IDYES; an IDOK test as
    // in Ask would never succeed.
    return ShowString(IDS_CONFIRM_TERMINATE_PRINTING, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int CMsg::ShowString(UINT id, UINT type)
{
    std::wstring text;
    if (id != 0)
        LoadResourceString(text, id, true);
    return Show(text, type);
}

int CMsg::ShowFormatted1(UINT id, const std::wstring& text, UINT type)
{
    std::wstring formatted;
    FormatResourceString(formatted, id, text);
    return Show(formatted, type);
}

int CMsg::ShowFormatted(UINT id, const std::wstring& text1, const std::wstring& text2, UINT type)
{
    std::wstring formatted;
    FormatResourceString(formatted, id, text1, text2);
    return Show(formatted, type);
}

bool CMsg::Ask(UINT id)
{
    return ShowString(id, kQuestionType) == IDOK;
}

bool CMsg::Ask1(UINT id, const std::wstring& text)
{
    return ShowFormatted1(id, text, kQuestionType) == IDOK;
}

bool CMsg::AskOverwriteList(size_t count, const std::wstring& names)
{
    // The count is the full number while the list is capped: 12 names give the count 12, ten lines
    // and then "...".
    std::wostringstream countText;
    countText << count;
    return ShowFormatted(IDS_CONFIRM_OVERWRITE_FILES, countText.str(), names, kQuestionType) == IDOK;
}

bool CMsg::CreateFolderShowingError(const std::wstring& folder)
{
    CSimpleErr err;
    // The exception is caught into err, whose m_id stays 0 on success; that is how the two
    // outcomes are told apart.
    InvokeCapturingError(err, [&] { CreateDirectoryOrThrow(folder); });
    if (err.m_id == 0)
        return true;
    ShowError(err);
    return false;
}

int CMessageBoxMsg::Show(const std::wstring& text, UINT type)
{
    // Only the icon bits decide the caption: MB_OKCANCEL | MB_ICONEXCLAMATION is 0x31, its icon
    // part 0x30 is not 0x10, so it gets the query caption.
    const UINT caption = (type & MB_ICONMASK) == MB_ICONERROR ? IDS_ERROR_CAPTION : IDS_QUERY_CAPTION;
    return ShowMessage(text, Caption(caption), type);
}

int CMessageBoxMsg::ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type)
{
    // GetActiveWindow sees only windows of the calling thread, so it returns null when another
    // thread or program holds the active one.
    HWND owner = ::GetActiveWindow();
    if (!owner)
        owner = m_fallbackOwner;
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}
