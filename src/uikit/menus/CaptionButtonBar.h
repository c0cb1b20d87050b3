#pragma once

#include "resources/Pictures.h"
#include "uikit/controls/ClientButton.h"
#include "uikit/menus/CommandBarCtrl.h"

#include <windows.h>

#include <array>
#include <memory>

namespace qzr {

// The menu bar with caption buttons at the right end of its client area,
// standing in for the caption's buttons, which matter in full screen. The
// derived bar creates the buttons into the slots (host the bar, invert flag
// set, its click actions) and answers IsFrameFullScreen.
template <class T>
class CCaptionButtonBarImpl : public CCommandBarCtrlImpl<T>
{
    using CBarBase = CCommandBarCtrlImpl<T>;

public:
    enum Slot
    {
        kMinimize,
        kFullScreen,
        kExit,
        kPin,
        kSlotCount,
    };

    static constexpr UINT kMinimizeIcon = IDI_CAPTION_MINIMIZE;
    static constexpr UINT kFullScreenIcon = IDI_CAPTION_FULL_SCREEN;
    static constexpr UINT kLeaveFullScreenIcon = IDI_CAPTION_LEAVE_FULL_SCREEN;
    static constexpr UINT kExitIcon = IDI_CAPTION_EXIT;
    static constexpr UINT kPinIcon = IDI_CAPTION_PIN;

    BEGIN_MSG_MAP_EX(CCaptionButtonBarImpl)
        MSG_WM_SIZE(OnSize)
        MSG_WM_PAINT(OnPaint)
        CHAIN_MSG_MAP_MEMBER(m_clientButtons)
        CHAIN_COMMAND_BAR_MSG_MAPS(CBarBase)
    END_MSG_MAP()

    // Minimise and exit only in full screen: full screen, then pin, otherwise.
    void RebuildClientButtons()
    {
        const bool fullScreen = static_cast<const T*>(this)->IsFrameFullScreen();
        m_clientButtons.clear();
        for (int slot = kMinimize; slot < kSlotCount; ++slot) {
            const bool shown = fullScreen || slot == kFullScreen || slot == kPin;
            if (shown && m_captionButtons[slot])
                m_clientButtons.push_back(m_captionButtons[slot]);
        }
        LayoutClientButtons();
    }

    // 23 x 21 at a client height of 21, scaled to the bar's height,
    // right-aligned; each image then at its best size. On a bar too narrow
    // for both, a button that would cover a menu stays hidden: a click on
    // the menu's name must open the menu.
    void LayoutClientButtons()
    {
        RECT client{};
        this->GetClientRect(&client);
        const int height = client.bottom - client.top;
        const SIZE size{::MulDiv(23, height, 21), ::MulDiv(21, height, 21)};
        m_clientButtons.Layout(1, 0, client, size, ::MulDiv(0, height, 21));
        const LONG menusRight = MenusRight();
        for (const auto& button : m_clientButtons) {
            if (button->m_rect.left < menusRight)
                button->m_rect = RECT{};
            SetButtonIcon(*button);
        }
    }

    void OnFrameFullScreenChanged()
    {
        CClientButton* button = m_captionButtons[kFullScreen].get();
        if (button) {
            const bool fullScreen = static_cast<const T*>(this)->IsFrameFullScreen();
            button->m_imageId = MAKEINTRESOURCEW(fullScreen ? kLeaveFullScreenIcon : kFullScreenIcon);
            button->m_image.reset();
        }
        RebuildClientButtons();
    }

protected:
    std::array<std::shared_ptr<CClientButton>, kSlotCount> m_captionButtons;
    CClientButtons m_clientButtons;  // the shown ones, in order

private:
    // Where the last menu's name ends in the bar's client area.
    LONG MenusRight() const
    {
        const int count = this->GetButtonCount();
        RECT last{};
        return count > 0 && this->GetItemRect(count - 1, &last) ? last.right : 0;
    }

    void OnSize(UINT, SIZE)
    {
        this->DefWindowProc();
        LayoutClientButtons();
    }

    // The toolbar paints and validates first, so the buttons are drawn
    // clipped to the region that was to be painted.
    void OnPaint(HDC)
    {
        HRGN region = ::CreateRectRgn(0, 0, 1, 1);
        if (region && ::GetUpdateRgn(this->m_hWnd, region, FALSE) == ERROR) {
            ::DeleteObject(region);
            region = nullptr;
        }
        this->DefWindowProc();
        const HDC dc = this->GetDC();
        ::SelectClipRgn(dc, region);
        m_clientButtons.Draw(dc);
        this->ReleaseDC(dc);
        if (region)
            ::DeleteObject(region);
    }
};

}  // namespace qzr
