#pragma once

#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"

#include <shobjidl.h>

#include <string>

// The shell's link object behind ".lnk" files. Every object is made, used and
// released within one operation.

// Throws IDS_FAILED_CREATE_COM_OBJECT.
void CreateShellLink(ATL::CComPtr<IShellLinkW>& link);
// Creates the object, loads the file (IDS_FAILED_CAST_SHELL_OBJECT,
// IDS_FAILED_READ_FILE) and resolves it without any user interface and without
// searching for a moved target (IDS_FAILED_RESOLVE_SHORTCUT).
void LoadShellLink(ATL::CComPtr<IShellLinkW>& link, const std::wstring& path);
// IDS_COM_OBJECT_NOT_CREATED for a null link, IDS_FAILED_CAST_SHELL_OBJECT,
// IDS_FAILED_WRITE_FILE.
void SaveShellLink(IShellLinkW* link, const std::wstring& path);
// The stored path, at most 260 characters (IDS_FAILED_GET_SHORTCUT_PATH).
std::wstring GetShellLinkPath(IShellLinkW* link);

// Single calls of the link object: the HRESULT forms give E_HANDLE for a
// null link without calling it; the OrThrow forms throw the message of
// their call with the HRESULT.
HRESULT GetShellLinkIDList(IShellLinkW* link, CItemIDList& list);
void GetShellLinkIDListOrThrow(IShellLinkW* link, CItemIDList& list);
HRESULT SetShellLinkIDList(IShellLinkW* link, const CItemIDListHandle& list);
void SetShellLinkIDListOrThrow(IShellLinkW* link, const CItemIDListHandle& list);
HRESULT GetShellLinkWorkingDirectory(IShellLinkW* link, std::wstring& folder);
void GetShellLinkWorkingDirectoryOrThrow(IShellLinkW* link, std::wstring& folder);
HRESULT GetShellLinkArguments(IShellLinkW* link, std::wstring& arguments);
void GetShellLinkArgumentsOrThrow(IShellLinkW* link, std::wstring& arguments);
HRESULT SetShellLinkPath(IShellLinkW* link, const std::wstring& path);
void SetShellLinkPathOrThrow(IShellLinkW* link, const std::wstring& path);
HRESULT SetShellLinkWorkingDirectory(IShellLinkW* link, const std::wstring& folder);
void SetShellLinkWorkingDirectoryOrThrow(IShellLinkW* link, const std::wstring& folder);
HRESULT SetShellLinkArguments(IShellLinkW* link, const std::wstring& arguments);
void SetShellLinkArgumentsOrThrow(IShellLinkW* link, const std::wstring& arguments);
HRESULT SetShellLinkIconLocation(IShellLinkW* link, const std::wstring& path, int index);
void SetShellLinkIconLocationOrThrow(IShellLinkW* link, const std::wstring& path, int index);
HRESULT SetShellLinkShowCmd(IShellLinkW* link, int showCommand);
void SetShellLinkShowCmdOrThrow(IShellLinkW* link, int showCommand);

// A shortcut file to a target path, optionally with arguments.
void WriteShellLink(const std::wstring& linkPath, const std::wstring& target, const std::wstring& arguments = {});
// The path stored in a shortcut file.
std::wstring ReadShellLinkPath(const std::wstring& linkPath);
