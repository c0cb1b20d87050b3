/*
 * Keeps what is known of one listed entry across a new listing and answers questions about its
 * information, textures and tags. The tag pair is allocated when a slot is first asked for; until
 * then the tag getters return a shared empty pointer, so their callers test the result before
 * using it.
 */
#include "document/Target.h"

#include "archive/FileItem.h"
#include "foundation/DateTime.h"
#include "foundation/Path.h"
#include "imaging/ImgInfo.h"

namespace fvt {

namespace {

// What a target not shown yet answers for its tags.
const std::shared_ptr<CTargetTag> kNoTag;

void ReleaseTagTexture(const std::shared_ptr<CTargetTag>& tag)
{
    if (tag && tag->HasTexture())
        tag->ReleaseTexture();
}

}  // namespace

void CTarget::TakeOver(const CTarget& old, bool keepImages)
{
    m_listIndex = old.m_listIndex;
    m_randomKey = old.m_randomKey;
    m_selectNo = old.m_selectNo;
    m_flags = old.m_flags;
    // Without an item on both sides there are no times to compare, and the file counts as changed.
    // The tags are not taken over in either case.
    if (!keepImages || !m_item || !old.m_item ||
        CompareFileTimeZeroFirst(m_item->GetTime(), old.m_item->GetTime()) != 0)
        return;
    m_data = old.m_data;
    m_imgCache = old.m_imgCache;
}

bool CTarget::HasInfo() const
{
    const std::shared_ptr<CImgInfo>& info = m_imgCache.m_info;
    // A record with no error and both sides 0 counts as no information.
    return info && (info->m_err.m_id != 0 || info->m_width != 0 || info->m_height != 0);
}

bool CTarget::HasTextures() const
{
    return m_imgCache.m_original.HasTexture() || m_imgCache.m_thumbnail.HasTexture() ||
           m_imgCache.m_resized.HasTexture() || (GetInfoTag() && GetInfoTag()->HasTexture()) ||
           (GetFolderTag() && GetFolderTag()->HasTexture());
}

void CTarget::ReleaseTextures()
{
    ReleaseTagTexture(GetInfoTag());
    ReleaseTagTexture(GetFolderTag());
    m_imgCache.m_original.ReleaseTexture();
    m_imgCache.m_thumbnail.ReleaseTexture();
    m_imgCache.m_resized.ReleaseTexture();
}

void CTarget::RebuildTags()
{
    if (GetInfoTag())
        GetInfoTag()->Rebuild();
    if (GetFolderTag())
        GetFolderTag()->Rebuild();
}

const std::shared_ptr<CTargetTag>& CTarget::GetInfoTag() const
{
    return m_tags ? m_tags->info : kNoTag;
}

const std::shared_ptr<CTargetTag>& CTarget::GetFolderTag() const
{
    return m_tags ? m_tags->folder : kNoTag;
}

CTarget::CTags& CTarget::Tags()
{
    if (!m_tags)
        m_tags = std::make_unique<CTags>();
    return *m_tags;
}

void CTarget::SetCut(bool cut)
{
    // The other bits stay: flags 3 with cut false become 2, which keeps kDropTargetFlag.
    m_flags = cut ? (m_flags | kCutFlag) : (m_flags & ~kCutFlag);
}

bool CTarget::IsFolder() const
{
    return m_item && m_item->IsFolder();
}

const std::wstring& GetItemMatchName(const std::shared_ptr<CFileItem>& item)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::wstring empty;
    if (!item)
        return empty;
    if (EndsWithNoCase(item->GetItemName(), L".lnk") || item->GetDisplayName().empty())
        return item->GetItemName();
    return item->GetDisplayName();
}

}  // namespace fvt
