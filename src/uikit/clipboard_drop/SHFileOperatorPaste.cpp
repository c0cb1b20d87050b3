/*
 * Turns the files on the clipboard into a ready file operation: the preferred effect is read and
 * checked, then the paths, and the operation and its flags follow from both.
 */
#include "resources/strings/shell.h"
#include "resources/strings/uikit.h"
#include "uikit/clipboard_drop/SHFileOperator.h"

#include "foundation/ErrorGuard.h"
#include "shell/Clipboard.h"

#include <shlobj.h>

namespace {

constexpr FILEOP_FLAGS kLinkOrCopyFlags = FOF_ALLOWUNDO | FOF_RENAMEONCOLLISION;

void CheckEffect(DWORD effect, bool asLink)
{
    // An offered copy is enough for either kind of paste, shortcuts included.
    if (effect & DROPEFFECT_COPY)
        return;
    if (asLink && !(effect & DROPEFFECT_LINK))
        ThrowError(IDS_DROP_EFFECT_NO_LINK);
    if (!asLink && !(effect & (DROPEFFECT_MOVE | DROPEFFECT_LINK)))
        ThrowError(IDS_DROP_EFFECT_NONE);
}

}  // namespace

void CSHFileOperator::SetFromClipboard(const std::wstring& destination, bool asLink)
{
    CStringList paths;
    DWORD effect = DROPEFFECT_NONE;
    {
        const CClipboard clipboard(m_hwnd);
        effect = GetPreferredDropEffectOrThrow();
        CheckEffect(effect, asLink);
        const HRESULT hr = ReadClipboardPaths(clipboard, paths);
        if (FAILED(hr))
            ThrowErrorHr(IDS_FAILED_GET_CLIPBOARD_DATA, hr);
    }
    if (paths.empty())
        ThrowError(IDS_NO_PASTE_TARGET);

    // The members are written after the checks above, which throw on failure.
    m_from = std::move(paths);
    m_to = destination;
    // Copy wins over link and link over move: without asLink, copy|link copies, move|link makes
    // shortcuts, and move alone moves.
    if (asLink || (!(effect & DROPEFFECT_COPY) && (effect & DROPEFFECT_LINK))) {
        m_op = OP_LINK;
        m_flags = kLinkOrCopyFlags;
    } else if (effect & DROPEFFECT_COPY) {
        m_op = OP_COPY;
        m_flags = kLinkOrCopyFlags;
    } else {
        m_op = OP_MOVE;
        m_flags = FOF_ALLOWUNDO;
    }
}
