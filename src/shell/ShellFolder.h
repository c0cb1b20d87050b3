#pragma once

#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"

#include <shlobj.h>

#include <string>
#include <vector>

// Name forms: the parsing name relative to the parent is the one that is
// stored and compared throughout the program.
constexpr SHGDNF kShgdnInFolderParsing = SHGDN_INFOLDER | SHGDN_FORPARSING;

// Children of every kind, hidden ones included.
constexpr SHCONTF kShcontfAllChildren = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

// Folder binding. Each helper releases what the pointer held before it
// stores the new folder. A null or empty list binds the desktop. A
// file-system folder whose path has MAX_PATH characters or more is bound
// through its short form (ParseShortFormOfPath), so that it lists.
HRESULT BindToFolder(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder);
// False when the list is too short to name a path of MAX_PATH characters:
// every item names itself in UTF-16 at least. Only longer lists are asked
// for their path.
bool MayNameLongPath(const CItemIDListHandle& list);
void BindToFolderOrThrow(ATL::CComPtr<IShellFolder>& folder, const CItemIDListHandle& list);
// The last item points into the given list.
HRESULT BindToParent(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder, LPCITEMIDLIST* lastItem);
void BindToParentOrThrow(const CItemIDListHandle& list, ATL::CComPtr<IShellFolder>& folder, LPCITEMIDLIST* lastItem);
HRESULT GetDesktopFolder(ATL::CComPtr<IShellFolder>& folder);
void GetDesktopFolderOrThrow(ATL::CComPtr<IShellFolder>& folder);

// Names and paths. A null child gives E_FAIL and leaves the text untouched.
HRESULT GetDisplayNameOf(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags, std::wstring& text);
std::wstring GetChildDisplayNameOrThrow(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags);
// The in-folder name for messages; never fails ("(Unknown name)").
std::wstring GetChildDisplayNameSafe(IShellFolder* folder, LPCITEMIDLIST child);
// The text after the last "." of the child's parsing name.
HRESULT GetExtensionOfChild(IShellFolder* folder, LPCITEMIDLIST child, std::wstring& extension);
// E_FAIL, and an empty text, when the list has no file-system path. The
// path is whole at any length (the shell's own one is joined again where it
// may have been cut).
HRESULT GetPathFromIDList(const CItemIDListHandle& list, std::wstring& path);
std::wstring GetPathFromIDListOrThrow(const CItemIDListHandle& list);

// S_OK with a new child, S_FALSE when no child has that name (ignoring case).
HRESULT FindChildByDisplayName(IShellFolder* folder, const std::wstring& name, CItemIDList& child,
                               SHGDNF flags, HWND window = nullptr);
// The folder's own parser first, then a search by parsing name. When neither
// finds the child, the parser's failure is returned (S_FALSE when it had none).
HRESULT ParseChildName(IShellFolder* folder, const std::wstring& name, CItemIDList& child, IBindCtx* context);

// Attributes: the mask is in/out. No folder gives E_HANDLE.
HRESULT GetAttributesOfChild(IShellFolder* folder, LPCITEMIDLIST child, SFGAOF& mask);
void GetAttributesOfChildOrThrow(IShellFolder* folder, LPCITEMIDLIST child, SFGAOF& mask);
// The subset of SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK all items share.
HRESULT GetCopyMoveLinkAttributes(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children, SFGAOF& mask);
void GetCopyMoveLinkAttributesOrThrow(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children,
                                      SFGAOF& mask);
HRESULT GetChildrenDataObject(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children,
                              ATL::CComPtr<IDataObject>& data);
void GetChildrenDataObjectOrThrow(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& children,
                                  ATL::CComPtr<IDataObject>& data);

// Orders two absolute lists level by level: -1, 0 or 1; -2 when the shell's
// comparison fails.
int CompareIDLists(const CItemIDListHandle& a, const CItemIDListHandle& b);
