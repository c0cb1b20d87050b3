#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "shell/ItemIDList.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <string>

// Find data handed to the shell through "File System Bind Data", so that it
// names a file or folder that need not exist.
class CFileSystemBindDataObj : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>, public IFileSystemBindData
{
public:
    BEGIN_COM_MAP(CFileSystemBindDataObj)
    COM_INTERFACE_ENTRY(IFileSystemBindData)
    END_COM_MAP()

    virtual ~CFileSystemBindDataObj() = default;

    STDMETHOD(SetFindData)(const WIN32_FIND_DATAW* findData) override;
    STDMETHOD(GetFindData)(WIN32_FIND_DATAW* findData) override;

private:
    WIN32_FIND_DATAW m_findData{};
};

// The enumeration mode registered under "Folder Enum Mode".
class CObjectWithFolderEnumModeObj : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                     public IObjectWithFolderEnumMode
{
public:
    BEGIN_COM_MAP(CObjectWithFolderEnumModeObj)
    COM_INTERFACE_ENTRY(IObjectWithFolderEnumMode)
    END_COM_MAP()

    virtual ~CObjectWithFolderEnumModeObj() = default;

    STDMETHOD(SetMode)(FOLDER_ENUM_MODE mode) override;
    STDMETHOD(GetMode)(FOLDER_ENUM_MODE* mode) override;

private:
    FOLDER_ENUM_MODE m_mode = FEM_VIEWRESULT;
};

// The find data of a name that need not exist: attributes 0x90 for a folder
// or 0x80 for a file, all three times now, the name cut to 259 characters.
WIN32_FIND_DATAW MakeMissingItemFindData(const std::wstring& name, bool isFolder);

// The folder's ParseDisplayName with the find data in a new bind context.
HRESULT ParseWithFindData(IShellFolder* folder, const std::wstring& name, CItemIDList& child, bool isFolder);
// The same with the caller's own find data (or none).
HRESULT ParseWithFindData(IShellFolder* folder, const std::wstring& name, CItemIDList& child,
                          const WIN32_FIND_DATAW* findData);

// The item of the file or folder at path, named name in folder by its own
// find data (attributes, times, size), so that the shell keeps name as the
// item's name instead of looking the file up again under its long name. The
// parse of a path of MAX_PATH characters or more goes this way through its
// short form, which the shell under Wine can only bind when every item is
// named short. S_FALSE when nothing is at path.
HRESULT ParseExistingWithFindData(IShellFolder* folder, const std::wstring& name, const std::wstring& path,
                                  CItemIDList& child);

// A bind context asking for navigation enumeration (FEM_NAVIGATION). The
// context is kept when only the mode object cannot be made or registered;
// the result is the HRESULT of the last step.
HRESULT CreateFolderEnumModeBindCtx(ATL::CComPtr<IBindCtx>& context);
