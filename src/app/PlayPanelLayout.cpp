#include "app/PlayPanel.h"

#include "uikit/dialog_templates/WindowPos.h"
#include "uikit/windows/WindowUtil.h"

#include <algorithm>

namespace fvt {

namespace {

// The metrics for a period box 21 pixels high: reference height, button
// height, position slider height, gap in a row, gap between groups, gap
// under the position slider, pin width and height, pin right and top
// margins, left, top, right and bottom margins.
enum Metric { REF, BUTTON, SLIDER, GAP, GROUP_GAP, SLIDER_GAP, PIN_W, PIN_H, PIN_RIGHT, PIN_TOP, LEFT, TOP, RIGHT, BOTTOM };
const std::vector<int> kMetrics = {21, 29, 17, 4, 10, 8, 17, 17, 0, 0, 10, 8, 10, 16};

RECT Centred(int left, int right, int centreY, int height)
{
    const int top = centreY - height / 2;
    return {left, top, right, top + height};
}

}  // namespace

void CPlayPanel::UpdateLayout()
{
    if (!m_timeCombo.IsWindow() || m_inLayout)
        return;
    RECT box{};
    m_timeCombo.GetClientRect(&box);
    const int h = box.bottom - box.top;
    m_metrics = ScaleLayoutMetrics(kMetrics, h);
    const std::vector<int>& v = m_metrics;

    int tallest = 0;
    for (int row = ROW_LEFT; row <= ROW_PAGE; ++row) {
        for (const auto& ctrl : m_rows[row]) {
            const bool button = ctrl->m_className && ::lstrcmpiW(ctrl->m_className, L"BUTTON") == 0;
            ctrl->m_size.cy = ctrl->m_id == kRowsBarId ? v[BUTTON] * 3 / 4 : button ? v[BUTTON] : h;
        }
        tallest = std::max(tallest, m_rows[row].GetMaxHeight(0));
    }

    RECT client{};
    GetClientRect(&client);
    m_inLayout = true;
    SetWindowPos(nullptr, 0, 0, client.right - client.left, v[BOTTOM] + v[TOP] + v[SLIDER_GAP] + tallest + v[SLIDER],
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_inLayout = false;

    CWindowPosBatch batch;
    CWindowPos::Add(batch, m_posBar.m_hWnd,
                    {client.left + v[LEFT], client.top + v[TOP], client.right - v[PIN_RIGHT] - v[PIN_W],
                     client.top + v[TOP] + v[SLIDER]});

    const int centreY = client.top + v[TOP] + v[SLIDER] + v[SLIDER_GAP] + tallest / 2;
    const int play = m_rows[ROW_PLAY].GetTotalWidth(v[GAP]);
    const int left = m_rows[ROW_LEFT].GetTotalWidth(v[GAP]);
    const int right = m_rows[ROW_RIGHT].GetTotalWidth(v[GAP]);
    const int playX = (client.left + client.right) / 2 - play / 2;
    m_rows[ROW_PLAY].LayoutLeft(batch, m_hWnd, {playX, centreY}, v[GAP]);
    m_rows[ROW_LEFT].LayoutLeft(batch, m_hWnd, {playX - left - v[GAP], centreY}, v[GAP]);
    m_rows[ROW_RIGHT].LayoutLeft(batch, m_hWnd, {playX + play + v[GAP], centreY}, v[GAP]);

    const int countLeft = client.left + v[LEFT];
    const int countRight = std::max(countLeft, playX - left - v[GAP] - v[GROUP_GAP]);
    const int countTop = centreY - h / 2 - 1;
    CWindowPos::Add(batch, m_countText, {countLeft, countTop, countRight, countTop + h});

    // The page group from the right edge leftwards; what passes the limit
    // hides. A shown custom button keeps its room after the right group.
    const int customFrom = playX + play + v[GAP] + right + v[GROUP_GAP];
    const int custom = m_rows[ROW_CUSTOM].GetTotalWidth(v[GAP]);
    const bool customShown = (::GetWindowLongPtrW(m_customButton, GWL_STYLE) & WS_VISIBLE) != 0;
    const int limit = customFrom + (customShown ? custom + v[GROUP_GAP] : 0);
    int x = client.right - v[RIGHT];
    int pageLeft = x;
    for (auto at = m_rows[ROW_PAGE].rbegin(); at != m_rows[ROW_PAGE].rend(); ++at) {
        const CDlgCtrl& ctrl = **at;
        const HWND window = GetDlgItem(ctrl.m_id);
        const int start = x - ctrl.m_size.cx;
        const bool fits = start >= limit;
        ::ShowWindow(window, fits ? SW_SHOWNA : SW_HIDE);
        if (fits) {
            CWindowPos::Add(batch, window, Centred(start, x, centreY, ctrl.m_size.cy));
            pageLeft = start;
        }
        x = start - v[GAP];
    }

    // Centred between the right group and the page controls shown; where
    // there is too little room it starts after the right group.
    const int customTo = pageLeft - v[GROUP_GAP];
    const int customLeft = customFrom + std::max(0, (customTo - customFrom - custom) / 2);
    m_rows[ROW_CUSTOM].LayoutLeft(batch, m_hWnd, {customLeft, centreY}, v[GAP]);
    CWindowPos::Apply(batch);

    m_pinButton.m_rect = {client.right - v[PIN_RIGHT] - v[PIN_W], client.top + v[PIN_TOP], client.right - v[PIN_RIGHT],
                          client.top + v[PIN_TOP] + v[PIN_H]};
    SetButtonIcon(m_pinButton);
    m_pinButton.Invalidate(true);
    ::InvalidateRect(m_countText, nullptr, TRUE);
}

}  // namespace fvt
