/*
 * Supplies the texts of the name, size and file-count items from a target. Each Update stores its
 * value in the item and reports whether it changed. GetText builds the text from that stored copy
 * alone, so it needs no target.
 */
#include "render/tags/InfoTagItems.h"

#include "document/Target.h"
#include "imaging/ImgInfo.h"

namespace fvt {

namespace {

template <class T>
bool Store(T& held, const T& value)
{
    if (held == value)
        return false;
    held = value;
    return true;
}

}  // namespace

bool CInfoTagName::Update(const CTarget& target)
{
    return Store(m_name, GetItemMatchName(target.m_item));
}

bool FailedToLoad(const CTarget& target)
{
    const CImgInfo* info = target.m_imgCache.m_info.get();
    return info && info->m_err.m_id != 0;
}

bool CInfoTagSize::Update(const CTarget& target)
{
    const CImgInfo* info = FailedToLoad(target) ? nullptr : target.m_imgCache.m_info.get();
    // Both values are stored before the results are joined: with the calls inside the ||, a
    // changed width would leave the old height in place.
    const bool width = Store(m_width, info ? info->m_width : 0);
    const bool height = Store(m_height, info ? info->m_height : 0);
    return width || height;
}

std::wstring CInfoTagSize::GetText() const
{
    if (m_width <= 0 || m_height <= 0)
        return {};
    return std::to_wstring(m_width) + L"x" + std::to_wstring(m_height);
}

bool CInfoTagFileCount::Update(const CTarget& target)
{
    return Store(m_count, target.m_imgCache.m_folderImageCount);
}

std::wstring CInfoTagFileCount::GetText() const
{
    if (m_count <= 0)
        return {};
    return L"(" + std::to_wstring(m_count) + L")";
}

}  // namespace fvt
