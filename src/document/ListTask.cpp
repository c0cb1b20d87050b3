#include "document/ListTask.h"

#include "archive/ArchiverManager.h"
#include "archive/OpenArchivers.h"
#include "document/LoadTask.h"
#include "document/Target.h"
#include "document/TargetList.h"
#include "document/TargetSort.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/SharedBlocks.h"
#include "foundation/StepTrace.h"
#include "imaging/ImgInfo.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"
#include "shell/ShellFolder.h"

#include <limits>
#include <string>

namespace fvt {

namespace {

// The information of one file, decoded by a load task on this thread.
void ReadInfoWithLoadTask(CTarget& target, INT32 flags, const CTerminable* canceller)
{
    const auto task = std::make_shared<CLoadTask>();
    task->SetParent(canceller);
    task->m_flags = flags;
    task->m_item = target.m_item;
    task->Body();
    target.m_imgCache = task->m_images;
}

// Set on the user-interface thread while no listing runs.
ListInfoReader g_infoReader;

// The file stays listed with its failure as its information, as a shown
// image keeps its decode error: the sorts then treat it as 0 by 0, and one
// unreadable file does not fail the listing of the whole folder.
void RecordInfoError(CTarget& target, const CSimpleErr& err)
{
    const std::shared_ptr<CImgInfo>& old = target.m_imgCache.m_info;
    std::shared_ptr<CImgInfo> info = old ? old->Clone() : std::make_shared<CImgInfo>();
    info->m_err = err;
    target.m_imgCache.m_info = std::move(info);
}

}  // namespace

void SetListInfoReader(ListInfoReader reader)
{
    g_infoReader = std::move(reader);
}

int CListTask::GetCount()
{
    return static_cast<int>(m_targets.size());
}

int CListTask::GetFileCount()
{
    const size_t files = m_targets.size() - static_cast<size_t>(CountFolderTargets(m_targets));
    if (files > static_cast<size_t>(std::numeric_limits<int>::max()))
        ThrowCastError(L"size_t", L"int", std::to_wstring(files));
    return static_cast<int>(files);
}

void CListTask::ExecTaskImpl()
{
    const CTracedStep step("listing");
    // Textures must be released on the user-interface thread, never here.
    if (AnyTargetHasTextures(m_targets))
        ThrowInternalError(L"fvt::CListTask::ExecTaskImpl\nm_targets have directX resources !!\n");
    m_targets.clear();
    ClearError(m_err);

    // A virtual folder has neither; the registry then goes by the list.
    std::wstring path;
    std::wstring extension;
    if (SUCCEEDED(GetPathFromIDList(m_folder, path)))
        GetFileExt(path, extension);
    else
        path.clear();

    std::shared_ptr<CArchiver> archiver =
        CArchiverManager::GetInstance().CreateArchiver(m_folder, path, extension, GetParent());
    if (!archiver)
        ThrowErrorText(IDS_UNKNOWN_ARCHIVE_TYPE, path);
    archiver->SetParent(GetParent());
    COpenArchivers& archivers = COpenArchivers::GetInstance();
    COpenArchivers::CLent lent = COpenArchivers::Stamp(archiver->GetFactory(), m_folder);
    lent.archiver = std::move(archiver);
    archivers.Open(lent, m_folder);
    {
        CFileItemList items;
        lent.archiver->GetItems(items);
        BuildTargets(items);
    }
    // Kept open for the entries' reads that follow (an archiver that cannot
    // let go of its file, as a folder's, is closed).
    archivers.Give(std::move(lent));

    SortTargets(m_targets, SortType::FNAME, GetParent());
    if (m_needInfo != 0)
        ReadInfos();
}

void CListTask::BuildTargets(const CFileItemList& items)
{
    m_targets.reserve(items.size());
    CSharedBlocks<CTarget> blocks(items.size());
    for (const std::shared_ptr<CFileItem>& item : items) {
        CTargetPtr target = blocks.Make();
        target->m_item = item;
        m_targets.push_back(std::move(target));
    }
}

void CListTask::ReadInfos()
{
    const ListInfoReader& reader = g_infoReader;
    for (const CTargetPtr& target : m_targets) {
        CSimpleErr err;
        InvokeCapturingError(err, [&] {
            if (reader)
                reader(*target, m_needInfo, GetParent());
            else
                ReadInfoWithLoadTask(*target, m_needInfo, GetParent());
        });
        if (err.m_id == IDS_TERMINATED_BY_USER || IsTerminated())
            ThrowTerminated();
        if (err.m_id != 0)
            RecordInfoError(*target, err);
    }
}

}  // namespace fvt
