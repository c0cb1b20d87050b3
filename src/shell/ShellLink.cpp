/*
 * Creates, loads, edits and saves shortcut objects through IShellLinkW. The HRESULT functions
 * check the link for null and then make one COM call; their OrThrow partners call them and turn a
 * failed result into an error with its own message id. The string getters share one buffer helper.
 * The two functions at the end chain these pieces for a whole file: one creates, fills and saves a
 * link, the other loads a link and reads its path. Nothing is kept between calls, since the link
 * object lives in the caller's pointer.
 */
#include "shell/ShellLink.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/shell.h"
#include "shell/PersistFile.h"

#include <array>

namespace {

const wchar_t kLinkClassName[] = L"CLSID_ShellLink";
const wchar_t kLinkPersistCast[] = L"IShellLink -> IPersistFile";

// Only failure codes throw. S_FALSE counts as success, so a getter that had nothing to return
// raises no error here.
void ThrowIfFailed(HRESULT hr, UINT id)
{
    if (FAILED(hr))
        ThrowErrorHr(id, hr);
}

// Reads one string of the link into a MAX_PATH + 1 buffer, cut at its NUL.
template <class TRead>
HRESULT ReadLinkString(IShellLinkW* link, std::wstring& text, TRead read)
{
    // Checked before read runs, because the callers' lambdas dereference the link they captured.
    if (!link)
        return E_HANDLE;
    // Zero-filled, so a call that succeeds without writing leaves a valid empty string. The size
    // passed on is 261 and counts the terminator, which leaves room for 260 characters.
    std::array<wchar_t, MAX_PATH + 1> buffer{};
    const HRESULT hr = read(buffer.data(), static_cast<int>(buffer.size()));
    // On failure the caller's text keeps its former value; on success it is replaced, even by an
    // empty string.
    if (SUCCEEDED(hr))
        text.assign(buffer.data());
    return hr;
}

}  // namespace

void CreateShellLink(ATL::CComPtr<IShellLinkW>& link)
{
    const HRESULT hr = link.CoCreateInstance(CLSID_ShellLink);
    if (FAILED(hr))
        ThrowComCreateError(hr, kLinkClassName);
}

void LoadShellLink(ATL::CComPtr<IShellLinkW>& link, const std::wstring& path)
{
    // The order is fixed: the object must exist before a file can be loaded into it, and Resolve
    // works on what the file supplied.
    CreateShellLink(link);
    LoadThroughPersistFile(link, kLinkPersistCast, path);
    const HRESULT hr = link->Resolve(nullptr, SLR_NO_UI | SLR_NOSEARCH);
    // The caller's pointer still holds the loaded link when this throws; the path goes into the
    // message to tell which shortcut failed.
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_RESOLVE_SHORTCUT, hr, path);
}

void SaveShellLink(IShellLinkW* link, const std::wstring& path)
{
    if (!link)
        ThrowErrorText(IDS_COM_OBJECT_NOT_CREATED, kLinkClassName);
    SaveThroughPersistFile(link, kLinkPersistCast, path);
}

std::wstring GetShellLinkPath(IShellLinkW* link)
{
    std::wstring path;
    // No find data is requested and no flags are set. For a link without a file path, such as one
    // to a virtual folder, GetPath answers S_FALSE, so the result is an empty string and not an
    // error.
    ThrowIfFailed(ReadLinkString(link, path,
                                 [link](wchar_t* buffer, int size) {
                                     return link->GetPath(buffer, size, nullptr, 0);
                                 }),
                  IDS_FAILED_GET_SHORTCUT_PATH);
    return path;
}

HRESULT GetShellLinkIDList(IShellLinkW* link, CItemIDList& list)
{
    // Freed before the null check, so the caller never sees an old list after a failure.
    list.Free();
    if (!link)
        return E_HANDLE;
    // Starts as null so that a call that fails without setting it attaches nothing instead of an
    // undefined pointer.
    LPITEMIDLIST block = nullptr;
    const HRESULT hr = link->GetIDList(&block);
    list.Attach(block);
    return hr;
}

void GetShellLinkIDListOrThrow(IShellLinkW* link, CItemIDList& list)
{
    ThrowIfFailed(GetShellLinkIDList(link, list), IDS_FAILED_GET_SHORTCUT_ID_LIST);
}

HRESULT SetShellLinkIDList(IShellLinkW* link, const CItemIDListHandle& list)
{
    return link ? link->SetIDList(list) : E_HANDLE;
}

void SetShellLinkIDListOrThrow(IShellLinkW* link, const CItemIDListHandle& list)
{
    ThrowIfFailed(SetShellLinkIDList(link, list), IDS_FAILED_SET_SHORTCUT_ID_LIST);
}

// As with the arguments below, a folder text passed in survives a failed call, because
// ReadLinkString assigns only on success.
HRESULT GetShellLinkWorkingDirectory(IShellLinkW* link, std::wstring& folder)
{
    return ReadLinkString(link, folder,
                          [link](wchar_t* buffer, int size) { return link->GetWorkingDirectory(buffer, size); });
}

void GetShellLinkWorkingDirectoryOrThrow(IShellLinkW* link, std::wstring& folder)
{
    ThrowIfFailed(GetShellLinkWorkingDirectory(link, folder), IDS_FAILED_GET_SHORTCUT_WORKING_FOLDER);
}

HRESULT GetShellLinkArguments(IShellLinkW* link, std::wstring& arguments)
{
    return ReadLinkString(link, arguments,
                          [link](wchar_t* buffer, int size) { return link->GetArguments(buffer, size); });
}

void GetShellLinkArgumentsOrThrow(IShellLinkW* link, std::wstring& arguments)
{
    ThrowIfFailed(GetShellLinkArguments(link, arguments), IDS_FAILED_GET_SHORTCUT_ARGUMENTS);
}

HRESULT SetShellLinkPath(IShellLinkW* link, const std::wstring& path)
{
    return link ? link->SetPath(path.c_str()) : E_HANDLE;
}

void SetShellLinkPathOrThrow(IShellLinkW* link, const std::wstring& path)
{
    ThrowIfFailed(SetShellLinkPath(link, path), IDS_FAILED_SET_SHORTCUT_PATH);
}

HRESULT SetShellLinkWorkingDirectory(IShellLinkW* link, const std::wstring& folder)
{
    return link ? link->SetWorkingDirectory(folder.c_str()) : E_HANDLE;
}

void SetShellLinkWorkingDirectoryOrThrow(IShellLinkW* link, const std::wstring& folder)
{
    ThrowIfFailed(SetShellLinkWorkingDirectory(link, folder), IDS_FAILED_SET_SHORTCUT_WORKING_FOLDER);
}

HRESULT SetShellLinkArguments(IShellLinkW* link, const std::wstring& arguments)
{
    return link ? link->SetArguments(arguments.c_str()) : E_HANDLE;
}

void SetShellLinkArgumentsOrThrow(IShellLinkW* link, const std::wstring& arguments)
{
    ThrowIfFailed(SetShellLinkArguments(link, arguments), IDS_FAILED_SET_SHORTCUT_ARGUMENTS);
}

HRESULT SetShellLinkIconLocation(IShellLinkW* link, const std::wstring& path, int index)
{
    return link ? link->SetIconLocation(path.c_str(), index) : E_HANDLE;
}

void SetShellLinkIconLocationOrThrow(IShellLinkW* link, const std::wstring& path, int index)
{
    // Does not go through ThrowIfFailed, because the message also takes the icon path and the
    // index.
    const HRESULT hr = SetShellLinkIconLocation(link, path, index);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_SET_SHORTCUT_ICON, hr, path, IntToWString(index));
}

HRESULT SetShellLinkShowCmd(IShellLinkW* link, int showCommand)
{
    return link ? link->SetShowCmd(showCommand) : E_HANDLE;
}

void SetShellLinkShowCmdOrThrow(IShellLinkW* link, int showCommand)
{
    const HRESULT hr = SetShellLinkShowCmd(link, showCommand);
    if (FAILED(hr))
        ThrowErrorHr(IDS_FAILED_SET_SHORTCUT_SHOW_COMMAND, hr, IntToWString(showCommand));
}

void WriteShellLink(const std::wstring& linkPath, const std::wstring& target, const std::wstring& arguments)
{
    ATL::CComPtr<IShellLinkW> link;
    CreateShellLink(link);
    // The properties are set before saving, since the file is written from the object's state at
    // that moment. A failure here throws before the file is touched.
    SetShellLinkPathOrThrow(link, target);
    // A newly created link has no arguments, so an empty string needs no call.
    if (!arguments.empty())
        SetShellLinkArgumentsOrThrow(link, arguments);
    SaveShellLink(link, linkPath);
}

std::wstring ReadShellLinkPath(const std::wstring& linkPath)
{
    ATL::CComPtr<IShellLinkW> link;
    // Loading also resolves the link, so a shortcut whose target cannot be resolved throws here
    // instead of returning its path.
    LoadShellLink(link, linkPath);
    return GetShellLinkPath(link);
}
