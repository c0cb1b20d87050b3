/*
 * Shows a message in a dialog whose buttons, icon and size follow the MessageBox type flags. Run
 * stores the message and starts the modal loop; BuildTemplate prepares the template, OnInitDialog
 * shows and orders the buttons, and Layout computes the positions. OnPaint then draws from what
 * Layout left in m_textRect and m_bandTop, so a layout has to come before painting. ButtonSet is
 * the shared source for the default button, the visible buttons and their placement, which keeps
 * the three in step. CMsgDlgMsg feeds messages in and uses a second dialog while its own is open.
 */
#include "uikit/messages/MsgDlg.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "uikit/dialog_templates/DialogTemplate.h"
#include "uikit/drawing/DlgIcon.h"
#include "uikit/dialog_templates/DlgCtrls.h"
#include "uikit/drawing/FontUtil.h"
#include "uikit/windows/WindowUtil.h"

#include <algorithm>
#include <climits>

namespace {

// Distances at a font height of 13: height, icon, button width and height,
// wrap width, minimum text height, left, top, right and bottom margins,
// icon-text gap, text-band gap, band-buttons gap, button gap.
enum Metric
{
    // These are indexes into kMetrics and into its scaled copy, so both lists must keep the same
    // order and length.
    UNIT,
    ICON,
    BUTTON_W,
    BUTTON_H,
    MAX_WIDTH,
    MIN_TEXT_H,
    LEFT,
    TOP,
    RIGHT,
    BOTTOM,
    ICON_GAP,
    TEXT_GAP,
    BAND_GAP,
    BUTTON_GAP,
};
const std::vector<int> kMetrics = {13, 32, 100, 26, 450, 32, 13, 26, 13, 13, 13, 26, 13, 6};

// The buttons of each button group (type & 0xF); groups past the table
// show OK alone.
const std::vector<std::vector<int>> kButtonSets = {
    {IDOK},
    {IDOK, IDCANCEL},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO},
    {IDRETRY, IDCANCEL},
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    {IDOK},
};

const std::vector<int>& ButtonSet(UINT type)
{
    const size_t group = type & MB_TYPEMASK;
    // Groups past the end are clamped to the last row: group 9 becomes index 7, which is OK alone.
    return kButtonSets[std::min(group, kButtonSets.size() - 1)];
}

LPCWSTR IconOf(UINT type)
{
    // The icon is in bits 4 to 7: MB_ICONEXCLAMATION is 0x30, which gives 3. Zero and values above
    // 4 mean no icon.
    switch ((type >> 4) & 0xF) {
    case 1:
        return IDI_HAND;
    case 2:
        return IDI_QUESTION;
    case 3:
        return IDI_EXCLAMATION;
    case 4:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

bool IsButtonId(int id)
{
    // IDOK to IDNO are 1 to 7; IDCLOSE and IDHELP lie between them and IDTRYAGAIN and are left
    // out.
    return (IDOK <= id && id <= IDNO) || id == IDTRYAGAIN || id == IDCONTINUE;
}

int DialogResultToInt(INT_PTR result)
{
    // INT_PTR is wider than int in a 64-bit build, where a plain cast would cut off the upper half
    // unnoticed.
    if (result < INT_MIN || result > INT_MAX)
        ThrowCastError(L"INT_PTR", L"int", LongLongToWString(result));
    return static_cast<int>(result);
}

int FontHeight(HFONT font)
{
    const HDC screen = ::GetDC(nullptr);
    TEXTMETRICW metrics{};
    // Stays 0 when there is no screen DC or its metrics cannot be read.
    int height = 0;
    {
        // The inner block ends the font selection before the DC is released.
        CSelectObject select(screen, font);
        if (screen && ::GetTextMetricsW(screen, &metrics))
            height = metrics.tmHeight;
    }
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return height;
}

// Solid through the background colour, which is put back afterwards.
void FillSysColor(HDC dc, const RECT& rect, int colorIndex)
{
    const COLORREF previous = ::SetBkColor(dc, ::GetSysColor(colorIndex));
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

}  // namespace

CMsgDlg::CMsgDlg(WORD dialogId) : m_dialogId(dialogId), m_metrics(kMetrics)
{
}

int CMsgDlg::Run(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    // Stored before DoModal because the template, the layout and the painting all read these
    // members while the dialog runs.
    m_type = type;
    m_caption = caption;
    m_text = text;
    // Each message builds its own template: the default button is the type's.
    m_Template.Clear();
    return DialogResultToInt(DoModal(owner));
}

void CMsgDlg::BuildTemplate()
{
    m_Template.LoadFromResource(m_dialogId);
    CDialogTemplate record;
    record.Parse(m_Template.GetData().data(), m_Template.GetData().size());
    const std::vector<int>& buttons = ButtonSet(m_type);
    // The default button is a zero-based position in bits 8 to 11: MB_OKCANCEL | MB_DEFBUTTON2
    // gives 1, hence IDCANCEL. A position past the group's buttons marks none.
    const size_t defaultIndex = (m_type >> 8) & 0xF;
    if (defaultIndex < buttons.size()) {
        if (const auto item = record.FindItem(static_cast<DWORD>(buttons[defaultIndex])))
            item->m_style |= BS_DEFPUSHBUTTON;
    }
    std::vector<BYTE>& data = m_Template.GetData();
    // Two passes: the first Write only returns the size needed, the second fills the buffer. The
    // font is applied afterwards, to the rewritten data.
    data.assign(record.Write(nullptr, true), 0);
    record.Write(data.data(), false);
    ApplyFont();
}

BOOL CMsgDlg::OnInitDialog(HWND, LPARAM)
{
    SetWindowTextString(m_hWnd, m_caption);
    // Each button is placed behind the previous one in the z-order, beginning at the icon. Dialog
    // tab order follows the z-order, so Tab visits the buttons in the order of the set.
    HWND previous = GetDlgItem(kIconId);
    for (const int id : ButtonSet(m_type)) {
        const HWND button = GetDlgItem(id);
        ::SetWindowPos(button, previous, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = button;
    }
    // Layout sets the final size and keeps the top-left corner, so centring has to come after it.
    Layout();
    CenterWindow();
    return FALSE;
}

void CMsgDlg::OnCommand(UINT, int id, HWND)
{
    // The check ignores which buttons the type shows. Esc arrives as IDCANCEL and so ends a Yes/No
    // box too, with a result that is not IDYES.
    if (!IsButtonId(id)) {
        SetMsgHandled(FALSE);
        return;
    }
    EndDialog(id);
}

void CMsgDlg::PlaceIcon(const std::vector<int>& s, LPCWSTR icon)
{
    const HWND control = GetDlgItem(kIconId);
    // Layout reserves no space in this case. The hidden control still serves OnInitDialog as the
    // start of the button order.
    if (!icon) {
        ::ShowWindow(control, SW_HIDE);
        return;
    }
    ::MoveWindow(control, s[LEFT], s[TOP], s[ICON], s[ICON], TRUE);
    SetDlgIcon(control, m_icon, nullptr, icon, LR_SHARED);
    ::ShowWindow(control, SW_SHOWNA);
}

void CMsgDlg::Layout()
{
    const HFONT font = GetFont();
    const std::vector<int> s = ScaleLayoutMetrics(m_metrics, FontHeight(font));
    const LPCWSTR icon = IconOf(m_type);
    const int iconSpan = icon ? s[ICON_GAP] + s[ICON] : 0;

    // The wrap width is what the margins and icon leave: unscaled, 450 - 13 - 13 - 45 = 379 with
    // an icon and 424 without. DT_CALCRECT then changes the rectangle to the size the text takes,
    // drawing nothing.
    RECT measured{0, 0, s[MAX_WIDTH] - s[RIGHT] - s[LEFT] - iconSpan, 65535};
    const HDC dc = GetDC();
    {
        CSelectObject select(dc, font);
        ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &measured, m_textFormat | DT_CALCRECT);
    }
    ReleaseDC(dc);
    const int textWidth = measured.right - measured.left;
    // At least as high as MIN_TEXT_H, which equals the icon size in kMetrics, so a single line
    // still leaves room for the icon.
    const int textHeight = std::max<int>(measured.bottom - measured.top, s[MIN_TEXT_H]);

    PlaceIcon(s, icon);
    m_textRect.left = s[LEFT] + iconSpan;
    m_textRect.top = s[TOP];
    m_textRect.right = m_textRect.left + textWidth;
    m_textRect.bottom = m_textRect.top + textHeight;

    const std::vector<int>& buttons = ButtonSet(m_type);
    const int n = static_cast<int>(buttons.size());
    const int rowWidth = (n - 1) * s[BUTTON_GAP] + n * s[BUTTON_W];
    // The wider of text and button row sets the width. Unscaled, a text 100 wide with an icon
    // needs 145 and two buttons need 206, so the content is 206 and the client area 206 + 26 = 232
    // wide.
    const int contentWidth = std::max(textWidth + iconSpan, rowWidth);
    const int y = s[TOP] + textHeight + s[TEXT_GAP] + s[BAND_GAP];
    // Centres the row within the content; a row that is itself the widest part starts at the left
    // margin.
    int x = s[LEFT] + (contentWidth - rowWidth) / 2;
    for (const int id : buttons) {
        ::MoveWindow(GetDlgItem(id), x, y, s[BUTTON_W], s[BUTTON_H], TRUE);
        x += s[BUTTON_W] + s[BUTTON_GAP];
    }
    // Set before the resize below, which can repaint the dialog at once. For a text of minimum
    // height the unscaled value is 26 + 32 + 26 = 84, and the client height is 84 + 13 + 26 + 13 =
    // 136.
    m_bandTop = s[TOP] + textHeight + s[TEXT_GAP];
    ResizeWindowToClient(m_hWnd, contentWidth + s[RIGHT] + s[LEFT],
                         s[BOTTOM] + s[BUTTON_H] + s[BAND_GAP] + m_bandTop);
}

void CMsgDlg::OnPaint(HDC)
{
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    // The two fills meet at m_bandTop and together cover the client area.
    RECT band = client;
    band.bottom = m_bandTop;
    FillSysColor(dc, band, COLOR_WINDOW);
    band.top = m_bandTop;
    band.bottom = client.bottom;
    FillSysColor(dc, band, COLOR_BTNFACE);
    {
        // Unclipped: glyphs may reach past the width the text measures (by
        // up to six pixels under Wine, which cut the last letter off a
        // line); the margins around the text take them.
        CSelectObject select(dc, GetFont());
        // A copy, since DrawTextW takes a modifiable rectangle. Using the format flags of the
        // measurement makes the lines break where Layout expected them.
        RECT text = m_textRect;
        ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text, m_textFormat | DT_NOCLIP);
    }
    ::EndPaint(m_hWnd, &paint);
}

HBRUSH CMsgDlg::OnCtlColorStatic(HDC, HWND)
{
    // Gives the icon control the background of the text area. System colour brushes belong to
    // Windows and must not be deleted.
    return ::GetSysColorBrush(COLOR_WINDOW);
}

void CMsgDlg::OnDpiChanged()
{
    // The metrics are scaled again from the current font; the dialog is not centred again.
    Layout();
}

void CMsgDlg::OnDestroy()
{
    m_Template.Clear();
    if (m_icon)
        ::DestroyIcon(m_icon);
    m_icon = nullptr;
    // Leaves the message unhandled here, so that processing of WM_DESTROY goes on after this
    // cleanup.
    SetMsgHandled(FALSE);
}

int CMsgDlgMsg::ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type)
{
    HWND owner = ::GetActiveWindow();
    if (!owner)
        owner = m_fallbackOwner;
    // A window handle means the dialog is still showing a message; running it again would
    // overwrite the text and type it paints from.
    if (!m_dlg.m_hWnd)
        return m_dlg.Run(owner, text, caption, type);
    // The nested dialog lives for this one message and takes its template id and font from the
    // open one.
    CMsgDlg nested(m_dlg.GetTemplateId());
    nested.CopyFontFrom(m_dlg);
    return nested.Run(owner, text, caption, type);
}

void ResizeWindowToClient(HWND window, int width, int height)
{
    // The frame may change with the size, for instance when a menu wraps, so a second pass
    // corrects what the first left. The limit of two also ends the loop when Windows refuses the
    // size.
    for (int pass = 0; pass < 2; ++pass) {
        RECT outer{};
        RECT client{};
        if (!::GetWindowRect(window, &outer) || !::GetClientRect(window, &client))
            return;
        // The outer size grows by the missing client size: outer width 300 with client width 284
        // and a wanted 232 gives 300 + 232 - 284 = 248.
        const int clientWidth = client.right - client.left;
        const int clientHeight = client.bottom - client.top;
        if (clientWidth == width && clientHeight == height)
            return;
        ::MoveWindow(window, outer.left, outer.top, outer.right - outer.left + width - clientWidth,
                     outer.bottom - outer.top + height - clientHeight, TRUE);
    }
}
