/*
 * Reads and changes the bands of a rebar control and adds child windows to it as new bands. Each
 * operation fills a record from MakeBandInfo, whose mask names the fields that count and whose
 * size must be one the loaded common controls know. GetReBarBandInfoSize settles that size once
 * for the process. AddSimpleReBarBandCtrl measures the child first and treats toolbars apart,
 * since their ideal width comes from their buttons.
 */
#include "atl/AtlReBar.h"

#include <shlwapi.h>
#include <versionhelpers.h>

namespace WTL {

namespace {

DWORD CommonControlsMajorVersion() noexcept
{
    // This neither loads the library nor adds a reference, so there is nothing to free; 0 is the
    // answer while it is not loaded.
    const HMODULE module = ::GetModuleHandleW(L"comctl32.dll");
    const auto getVersion =
        module ? reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(::GetProcAddress(module, "DllGetVersion"))) : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    if (!getVersion || FAILED(getVersion(&info)))
        return 0;
    return info.dwMajorVersion;
}

REBARBANDINFOW MakeBandInfo(UINT mask) noexcept
{
    REBARBANDINFOW info{};
    info.cbSize = GetReBarBandInfoSize();
    info.fMask = mask;
    return info;
}

// A toolbar, or a superclass of one under a name of its own, which answers
// with its button size where other windows answer 0.
bool IsToolBar(HWND window) noexcept
{
    wchar_t name[64]{};
    ::GetClassNameW(window, name, 64);
    // The class name is compared first, so an ordinary toolbar is never asked for its button size.
    return ::lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0 || ::SendMessageW(window, TB_GETBUTTONSIZE, 0, 0) != 0;
}

// The right end of a toolbar's last button: its ideal width.
int ToolBarWidth(HWND toolbar) noexcept
{
    const int count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    RECT last{};
    if (count > 0)
        ::SendMessageW(toolbar, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
    // Without buttons the rectangle stays zeroed and the width is 0, which also keeps the chevron
    // off the band.
    return last.right;
}

}  // namespace

UINT GetReBarBandInfoSize() noexcept
{
    // The static keeps its first answer, so common controls must be loaded before the first call;
    // otherwise version 0 fixes the shorter size for good.
    static const UINT size = IsWindowsVersionOrGreater(6, 0, 0) && CommonControlsMajorVersion() >= 6
                                 ? sizeof(REBARBANDINFOW)
                                 : REBARBANDINFOW_V6_SIZE;
    return size;
}

UINT CReBarCtrlW::GetBandStyle(int index) const noexcept
{
    REBARBANDINFOW info = MakeBandInfo(RBBIM_STYLE);
    return GetBandInfo(index, &info) ? info.fStyle : 0;
}

BOOL CReBarCtrlW::SetBandStyle(int index, UINT style) noexcept
{
    REBARBANDINFOW info = MakeBandInfo(RBBIM_STYLE);
    info.fStyle = style;
    return SetBandInfo(index, &info);
}

BOOL CReBarCtrlW::SetBandChildHeight(int index, UINT height) noexcept
{
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0 || static_cast<UINT>(index) >= GetBandCount())
        return FALSE;
    REBARBANDINFOW info = MakeBandInfo(RBBIM_CHILDSIZE);
    // RBBIM_CHILDSIZE covers the minimum width too, so any earlier one is replaced by 0. Equal
    // minimum, current and maximum heights fix the band's height.
    info.cxMinChild = 0;
    info.cyMinChild = height;
    info.cyChild = height;
    info.cyMaxChild = height;
    info.cyIntegral = 1;
    return SetBandInfo(index, &info);
}

void CReBarCtrlW::RemoveGrippers() noexcept
{
    const int count = static_cast<int>(GetBandCount());
    for (int index = 0; index < count; ++index) {
        UINT style = GetBandStyle(index);
        // A band without the gripper style gets it for one call and loses it in the next, so the
        // second call changes the style even when RBBS_NOGRIPPER was already set.
        if (!(style & RBBS_GRIPPERALWAYS)) {
            SetBandStyle(index, style | RBBS_GRIPPERALWAYS);
            style &= ~RBBS_GRIPPERALWAYS;
        }
        SetBandStyle(index, style | RBBS_NOGRIPPER);
    }
}

BOOL AddSimpleReBarBandCtrl(HWND rebar, HWND child, const CSimpleBand& band) noexcept
{
    REBARBANDINFOW info = MakeBandInfo(RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_SIZE);
    info.fStyle = RBBS_CHILDEDGE | (band.m_newRow ? RBBS_BREAK : 0);
    info.hwndChild = child;
    info.wID = band.m_id;
    if (band.m_title) {
        info.fMask |= RBBIM_TEXT;
        info.lpText = const_cast<wchar_t*>(band.m_title);
    }
    RECT rect{};
    ::GetWindowRect(child, &rect);
    // The child must have its final size before it is added, because the band's height, and for
    // other windows than toolbars the width, are taken from it here.
    int width = rect.right - rect.left;
    if (IsToolBar(child)) {
        ::SendMessageW(child, TB_SETEXTENDEDSTYLE, 0,
                       ::SendMessageW(child, TB_GETEXTENDEDSTYLE, 0, 0) | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
        width = ToolBarWidth(child);
        info.fMask |= RBBIM_IDEALSIZE;
        info.cxIdeal = width;
        // The chevron is as old as the ideal size (common controls 5.80),
        // so the shorter record carries it too: gated on the record's size,
        // Wine, whose controls say 5.81, showed none.
        if (width > 0)
            info.fStyle |= RBBS_USECHEVRON;
    }
    info.cyMinChild = rect.bottom - rect.top;
    info.cxMinChild = band.m_fullWidthAlways ? width : 0;
    // With buttons ending at 200 and m_width 150, the band starts at 150 with an ideal of 200;
    // with m_width 0 it starts at 200.
    info.cx = band.m_width > 0 ? band.m_width : width;
    return static_cast<BOOL>(::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(&info)));
}

}  // namespace WTL
