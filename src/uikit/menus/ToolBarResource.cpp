/*
 * Turns a toolbar resource into button records, a list of command ids and image lists. Load checks
 * the resource and keeps a pointer into it, and the size getters and both CreateImageList
 * overloads work from that pointer. Command ids and buttons come from the same entries in the same
 * order, so a command's position in the id list equals its button's image index and its place in
 * the list built from icons. Until a Load succeeds the sizes are 0 and no image list is made.
 */
#include "uikit/menus/ToolBarResource.h"

#include "atl/AtlImageList.h"
#include "atl/AtlModule.h"
#include "resources/Pictures.h"
#include "uikit/drawing/ImageListUtil.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr WORD kToolBarType = RT_COMMAND_TOOLBAR;
constexpr int kHeaderWords = 4;
constexpr int kSeparatorWidth = 8;

}  // namespace

// The image number advances on commands only: entries {100, 0, 101} give images 0 and 1 with a
// separator between them. This matches m_commandIds, which also skips the zeros.
void CTBButtonVector::Build(const WORD* entries, int count)
{
    clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        button.iString = -1;
        if (entries[i]) {
            button.iBitmap = image++;
            button.idCommand = entries[i];
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_AUTOSIZE;
        } else {
            // For a separator the toolbar control reads iBitmap as a width in pixels, not as an
            // image index.
            button.iBitmap = kSeparatorWidth;
            button.fsStyle = BTNS_SEP;
        }
        push_back(button);
    }
}

const TBBUTTON& CTBButtonVector::GetByCommand(int id) const
{
    // The first match wins. The returned reference points into this vector, so a later Build
    // invalidates it.
    const auto found = std::find_if(begin(), end(), [id](const TBBUTTON& b) { return b.idCommand == id; });
    if (found == end())
        throw std::out_of_range("CTBButtonVector::GetByCommand out of range");
    return *found;
}

CToolBarResource::~CToolBarResource()
{
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
}

bool CToolBarResource::Load(UINT id)
{
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kToolBarType));
    if (!resource)
        return false;
    const DWORD size = ::SizeofResource(module, resource);
    const HGLOBAL loaded = ::LoadResource(module, resource);
    // The header size is tested before data[3] is read, as || stops at the first true operand.
    // Three entries need (4 + 3) * 2 = 14 bytes.
    const auto* data = static_cast<const WORD*>(loaded ? ::LockResource(loaded) : nullptr);
    // The entry count comes from the file: it must fit in the resource.
    if (!data || size < kHeaderWords * sizeof(WORD) || size < (kHeaderWords + data[3]) * sizeof(WORD))
        return false;
    // Members change only after the checks, so a failed Load leaves an earlier toolbar in place.
    m_id = id;
    m_data = data;
    m_commandIds.clear();
    std::copy_if(data + kHeaderWords, data + kHeaderWords + data[3], std::back_inserter(m_commandIds),
                 [](WORD entry) { return entry != 0; });
    m_buttons.Build(data + kHeaderWords, data[3]);
    return true;
}

int CToolBarResource::FindCommand(WORD id) const
{
    const auto found = std::find(m_commandIds.begin(), m_commandIds.end(), id);
    return found == m_commandIds.end() ? -1 : static_cast<int>(found - m_commandIds.begin());
}

SIZE CToolBarResource::GetImageSize(const CDpiPair* dpi) const
{
    CDpiPair pair;
    if (dpi)
        pair = *dpi;
    else if (const CDpi* metrics = CDpi::Get())
        pair = metrics->GetScreenDpi();
    // Each axis scales on its own and is rounded: a width of 16 at 144 DPI gives 16 * 144 / 96 =
    // 24.
    return {::MulDiv(GetImageWidth(), pair.x, 96), ::MulDiv(GetImageHeight(), pair.y, 96)};
}

bool CToolBarResource::CreateImageList(std::shared_ptr<WTL::CImageListWT>& list, const CDpiPair* dpi) const
{
    if (!m_data)
        return false;
    const SIZE size = GetImageSize(dpi);
    auto made = std::make_shared<WTL::CImageListWT>();
    if (!made->Create(size.cx, size.cy, ILC_COLOR32, 0, 1))
        return false;
    const HINSTANCE module = ATL::_AtlBaseModule.GetResourceInstance();
    // A missing icon ends the whole build, because skipping it would shift later images against
    // the iBitmap numbers of the buttons.
    for (const WORD id : m_commandIds) {
        const auto icon = static_cast<HICON>(
            ::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size.cx, size.cy, LR_DEFAULTCOLOR));
        if (!icon)
            return false;
        // The image list takes a copy of the picture, so the icon loaded here is destroyed whether
        // or not adding it worked.
        const int index = made->AddIcon(icon);
        ::DestroyIcon(icon);
        if (index < 0)
            return false;
    }
    // Assigned last, so the caller's list is untouched on failure.
    list = made;
    return true;
}

bool CToolBarResource::CreateImageList(std::shared_ptr<WTL::CImageListWT>& list, COLORREF mask) const
{
    if (!m_data)
        return false;
    // Passes the image width as stored in the resource, without the DPI scaling of the icon
    // overload.
    const HIMAGELIST made = CreateImageListFromBitmap(MAKEINTRESOURCEW(m_id), GetImageWidth(), mask);
    if (!made)
        return false;
    list = std::make_shared<WTL::CImageListWT>(made);
    return true;
}
