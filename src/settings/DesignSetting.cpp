/*
 * Builds the default fonts and scroll-bar width of the design settings, then links the fonts to
 * their parents within the same record.
 */
#include "settings/DesignSetting.h"

#include "uikit/windows/Dpi.h"

namespace {

const int kIconTitleFont = 1;

int ScreenDpiX()
{
    const CDpi* dpi = CDpi::Get();
    return dpi ? dpi->GetScreenDpi().x : 96;
}

}  // namespace

namespace fvt {

CDesignSetting::CDesignSetting() : ScrollBarWidth(GetSystemMetricsForDpi(SM_CXVSCROLL, ScreenDpiX(), 96))
{
    Font.InitFromSystemFont(kIconTitleFont, 0, true);
    // Font must be initialised first, since both sizes scale from it: from 9, MulDiv rounds 7.8 to
    // 8 for DlgFont and 10.2 to 10 for TagFont.
    DlgFont.InitFromSystemFont(kIconTitleFont, ::MulDiv(Font.m_size, 13, 15), true);
    TagFont.InitFromSystemFont(kIconTitleFont, ::MulDiv(Font.m_size, 17, 15), true);
    TagFont.m_useCustomFace = true;
    NoFont.m_face = L"Arial Black";
    NoFont.m_style = FontStyle::BOLD;
    NoFont.m_size = 24;
    NoFont.m_useCustomFace = true;
    ErrFont.InitFromSystemFont(kIconTitleFont, 16, true);
    ErrFont.m_style = FontStyle::BOLD;
    LinkParents();
}

void CDesignSetting::LinkParents()
{
    Font.m_parent = nullptr;
    DlgFont.m_parent = &Font;
    TagFont.m_parent = &Font;
    NoFont.m_parent = &TagFont;
    ErrFont.m_parent = &TagFont;
}

}  // namespace fvt
