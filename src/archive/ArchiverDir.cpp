#include "archive/ArchiverDir.h"

#include "archive/DirNames.h"
#include "foundation/ErrorGuard.h"
#include "foundation/File.h"
#include "foundation/Path.h"
#include "foundation/Thread.h"
#include "imaging/ImageStream.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

#include <shlwapi.h>

#include <vector>

namespace {

// Folders and files, hidden children left out.
constexpr SHCONTF kListFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;

// What one open of a listed child tells; what cannot be read stays 0.
struct CFileInfo
{
    std::shared_ptr<CFileItem> item;
    std::wstring path;
    FILETIME time{};
    INT64 size = 0;
};

void ReadFileInfo(CFileInfo& info)
{
    CSimpleErr ignored;
    InvokeCapturingError(ignored, [&info] {
        qzr::CFile file;
        file.Open(info.path, nullptr);
        file.GetLastWriteTime(info.time);
        if (!info.item->IsFolder())
            info.size = static_cast<INT64>(file.GetSize());
    });
}

// Opens every child once. With a canceller all opens run in turn on one I/O
// worker, so that a blocked open (an unreachable share) can be cancelled:
// one thread per child would make large folders slow to open.
void ReadFileInfos(std::vector<CFileInfo>& infos, const CTerminable* canceller)
{
    // The worker borrows the list: RunWorkerCancellable returns only after
    // the worker has ended.
    auto readAll = [&infos, canceller] {
        for (CFileInfo& info : infos) {
            if (canceller && canceller->IsTerminated())
                return;
            ReadFileInfo(info);
        }
    };
    if (canceller) {
        CIOWorkerThreadImpl<decltype(readAll)> worker(readAll);
        if (RunWorkerCancellable(worker, *canceller))
            return;
    }
    readAll();
}

void ApplyFileInfos(const std::vector<CFileInfo>& infos)
{
    for (const CFileInfo& info : infos) {
        info.item->SetTime(info.time);
        info.item->SetSize(info.size);
    }
}

// The child's full parsing name is its file-system path when it has one;
// the folder answers it at once, where the path of the absolute list would
// bind every ancestor again for each child (tens of seconds for a large
// folder under Wine). A child without a path gets a name no file opens.
void AddFileInfo(std::vector<CFileInfo>& infos, std::shared_ptr<CFileItem> item, IShellFolder* folder,
                 LPCITEMIDLIST child)
{
    std::wstring path;
    if (SUCCEEDED(GetDisplayNameOf(folder, child, SHGDN_FORPARSING, path)))
        infos.push_back({std::move(item), std::move(path)});
}

std::shared_ptr<CShellListTask> MakeListTask(CShellListTaskClient* client, const CTerminable* parent,
                                             const CItemIDListHandle& folder)
{
    auto task = std::make_shared<CShellListTask>();
    task->SetParent(parent);
    task->SetClient(client);
    task->m_folder.Assign(folder);
    task->m_flags = kListFlags;
    task->m_sort = false;
    return task;
}

}  // namespace

void CArchiverDir::Open(const CItemIDListHandle& place)
{
    m_folder.Assign(place);
}

void CArchiverDir::GetItems(CFileItemList& items)
{
    CheckTerminated();
    items.clear();
    const std::shared_ptr<CShellListTask> task = MakeListTask(m_client, GetParent(), m_folder);
    task->ExecTaskImpl();
    CheckTerminated();
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, m_folder);
    // A file-system folder is read once more in one pass, which names its
    // plain files and gives their time and size without opening each. The
    // desktop merges several folders and is left to the shell.
    std::wstring folderPath;
    if (m_folder.IsEmpty() || FAILED(GetPathFromIDList(m_folder, folderPath)))
        folderPath.clear();
    CDirNames names;
    names.Read(folderPath, GetParent());
    CheckTerminated();
    std::vector<CFileInfo> infos;
    infos.reserve(task->m_folders.size() + task->m_files.size());
    for (const std::vector<CItemIDList>* children : {&task->m_folders, &task->m_files}) {
        const bool isFolder = children == &task->m_folders;
        for (const CItemIDList& child : *children) {
            CheckTerminated();
            std::shared_ptr<CFileItem> item = MakeItem(folder, child, isFolder, names);
            if (!item)
                continue;
            items.push_back(item);
            if (const CDirNames::CEntry* entry = names.FindPlainFile(item->GetItemName())) {
                item->SetTime(entry->time);
                item->SetSize(isFolder ? 0 : entry->size);
                item->SetFileSystemPath(CombinePath(folderPath, item->GetItemName(), L'\\'));
            } else {
                AddFileInfo(infos, std::move(item), folder, child);
            }
        }
    }
    ReadFileInfos(infos, GetParent());
    CheckTerminated();
    ApplyFileInfos(infos);
}

void CArchiverDir::GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name)
{
    CheckTerminated();
    ATL::CComPtr<IShellFolder> folder;
    BindToFolderOrThrow(folder, m_folder);
    CheckTerminated();
    std::wstring text = name;
    LPITEMIDLIST parsed = nullptr;
    const HRESULT hr = folder->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &parsed, nullptr);
    CItemIDList child(parsed);
    if (FAILED(hr) || child.IsNull())
        throw my::CException(IDS_FAILED_PARSE_PATH_COMPONENT, FAILED(hr) ? hr : E_FAIL, name);
    CheckTerminated();
    const int kind = MakeListTask(m_client, GetParent(), m_folder)->Classify(folder, child);
    CheckTerminated();
    auto made = std::make_shared<CFileItem>();
    made->SetFactory(GetFactory());
    made->SetName(name);
    made->SetIDList(m_folder.Combine(child));
    made->SetFolder(kind == SHELL_LIST_FOLDER);
    std::vector<CFileInfo> infos;
    AddFileInfo(infos, made, folder, child);
    ReadFileInfos(infos, GetParent());
    CheckTerminated();
    ApplyFileInfos(infos);
    item = std::move(made);
}

void CArchiverDir::OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit)
{
    OpenFileStream(stream, GetPathFromIDListOrThrow(item.GetIDList()), memoryLimit);
}

std::shared_ptr<CFileItem> CArchiverDir::MakeItem(IShellFolder* folder, const CItemIDListHandle& child,
                                                  bool isFolder, CDirNames& names) const
{
    std::wstring displayName;
    std::wstring parsingName;
    if (FAILED(GetDisplayNameOf(folder, child, kShgdnInFolderParsing, parsingName)) ||
        FAILED(names.GetDisplayName(folder, child, parsingName, displayName)))
        return nullptr;
    auto item = std::make_shared<CFileItem>();
    item->SetFactory(GetFactory());
    item->SetName(std::move(parsingName));
    item->SetDisplayName(std::move(displayName));
    item->SetIDList(m_folder.Combine(child));
    item->SetFolder(isFolder);
    return item;
}

std::shared_ptr<CArchiver> CArchiverFactoryDir::CreateArchiver() const
{
    return std::make_shared<CArchiverDir>(m_client);
}

int CArchiverFactoryDir::IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring&,
                                     const BYTE*, size_t) const
{
    if (list.IsNull())
        return ::PathIsDirectoryW(path.c_str()) ? ARCHIVER_SUPPORTED : ARCHIVER_UNSUPPORTED;
    if (list.IsEmpty())
        return ARCHIVER_SUPPORTED;
    ATL::CComPtr<IShellFolder> folder;
    return SUCCEEDED(BindToFolder(list, folder)) && folder ? ARCHIVER_SUPPORTED : ARCHIVER_UNSUPPORTED;
}
