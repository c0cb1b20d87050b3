/*
 * Builds the slideshow bar from tables of controls and connects it to the slideshow, the view and
 * the document. The constructor only fills the row lists; OnInitDialog makes the windows from
 * them, then subclasses or binds them. The first ApplySetting with a window registers the
 * listeners, after which view steps and target changes flow into the sliders and the count text.
 * In the other direction, clicks become posted commands or command slots, and slider moves become
 * actions pushed to the view.
 */
#include "app/PlayPanel.h"

#include "app/CommandRouter.h"
#include "app/CommandSlots.h"
#include "app/PinButton.h"
#include "document/Doc.h"
#include "foundation/ResString.h"
#include "resources/CommandIds.h"
#include "resources/Pictures.h"
#include "resources/strings/app.h"
#include "resources/strings/settings.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "uikit/bound_controls/SettingAccessor.h"
#include "uikit/controls/AutoHideManager.h"
#include "view/ActionLayout.h"
#include "view/ActionPosition.h"
#include "view/ActionScroll.h"
#include "view/MainView.h"

#include <algorithm>
#include <iterator>

namespace fvt {

namespace {

constexpr const wchar_t* kImageType = L"IMAGE";

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// BS_CHECKBOX does not flip its own check on a click, so the pressed look changes only when the
// program sets it.
constexpr DWORD kToggle = kChild | WS_TABSTOP | BS_PUSHLIKE | BS_CHECKBOX;
constexpr DWORD kText = kChild | SS_CENTERIMAGE;
// By default a static control without SS_NOTIFY lets mouse hits through to its parent, and a
// slider needs them itself.
constexpr DWORD kSlider = kChild | WS_TABSTOP | SS_NOTIFY;
constexpr DWORD kCombo = kChild | WS_TABSTOP | CBS_DROPDOWN;

struct CtrlRow
{
    int id;
    const wchar_t* className;
    DWORD style;
    int width;
};

// The controls of each row, in the order they are made.
const CtrlRow kPositionRow[] = {{CPlayPanel::kPosBarId, L"STATIC", kSlider, 0}};
const CtrlRow kCountRow[] = {{CPlayPanel::kCountTextId, L"STATIC", kText, 0}};
const CtrlRow kLeftRow[] = {{CPlayPanel::kPeriodBoxId, L"COMBOBOX", kCombo, 48},
                            {CPlayPanel::kClockId, L"STATIC", kText, 20},
                            {ID_VIEW_INFO, L"BUTTON", kToggle, 31},
                            {ID_SHOW_LOUPE, L"BUTTON", kToggle, 31},
                            {ID_OPEN_PARENT, L"BUTTON", kPush, 46},
                            {ID_LOOP, L"BUTTON", kToggle, 31},
                            {ID_SKIP_PREV, L"BUTTON", kPush, 46}};
const CtrlRow kPlayRow[] = {{ID_PLAY, L"BUTTON", kPush, 46}};
const CtrlRow kCustomRow[] = {{ID_CUSTOM_BUTTON, L"BUTTON", kPush, 46}};
const CtrlRow kRightRow[] = {{ID_OPEN_NEXT, L"BUTTON", kPush, 46},
                             {ID_AUTO_SKIP, L"BUTTON", kToggle, 31},
                             {CPlayPanel::kPlayMenuButtonId, L"BUTTON", kPush, 46},
                             {ID_FULLSCREEN, L"BUTTON", kToggle, 31}};
const CtrlRow kPageRow[] = {{ID_PAGE_UP, L"BUTTON", kPush, 46},
                            {ID_PAGE_DOWN, L"BUTTON", kPush, 46},
                            {CPlayPanel::kRowsBarId, L"STATIC", kSlider, 180}};

// The image buttons with their picture; the pictures of the second kind
// have their disabled picture at the next id.
struct ButtonPicture
{
    int id;
    UINT picture;
    bool withDisabled;
};
// Each id must also stand in one of the row tables, because SetUpButtons looks up the window by
// it. The custom button is left out, as it shows a text instead of a picture.
const ButtonPicture kButtonPictures[] = {
    {ID_VIEW_INFO, IDB_BUTTON_INFO, false},
    {ID_SHOW_LOUPE, IDB_BUTTON_LOUPE, false},
    {ID_PLAY, IDB_PLAY_STOPPED, false},
    {ID_OPEN_NEXT, IDB_BUTTON_OPEN_NEXT, false},
    {ID_SKIP_PREV, IDB_BUTTON_SKIP_PREV, false},
    {ID_OPEN_PARENT, IDB_BUTTON_OPEN_PARENT, true},
    {ID_LOOP, IDB_BUTTON_LOOP, false},
    {ID_AUTO_SKIP, IDB_BUTTON_AUTO_SKIP, false},
    {CPlayPanel::kPlayMenuButtonId, IDB_BUTTON_MENU, false},
    {ID_FULLSCREEN, IDB_BUTTON_FULL_SCREEN, false},
    {ID_PAGE_UP, IDB_BUTTON_PAGE_UP, true},
    {ID_PAGE_DOWN, IDB_BUTTON_PAGE_DOWN, true},
};

// The buttons whose clicks the frame's command routing runs.
constexpr int kFrameCommands[] = {ID_OPEN_NEXT,     ID_SKIP_PREV,   ID_VIEW_INFO, ID_SHOW_LOUPE,
                                  ID_PAGE_UP,       ID_PAGE_DOWN,   ID_LOOP,      ID_AUTO_SKIP,
                                  ID_CUSTOM_BUTTON, ID_OPEN_PARENT, ID_FULLSCREEN};

// Slideshow periods of the list, in milliseconds.
constexpr DWORD kPeriods[] = {0, 500, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

// The track and thumbs both sliders share; the position slider adds a fill.
void LoadTrackImages(CSlideBar& bar)
{
    bar.LoadBarImages(MAKEINTRESOURCEW(IDB_TRACK_LEFT), MAKEINTRESOURCEW(IDB_TRACK_MIDDLE),
                      MAKEINTRESOURCEW(IDB_TRACK_RIGHT), kImageType);
    bar.LoadThumbImages(MAKEINTRESOURCEW(IDB_TRACK_THUMB), MAKEINTRESOURCEW(IDB_TRACK_THUMB_FOCUSED), kImageType);
}

template <size_t N>
void AddRow(CDlgCtrls& row, const CtrlRow (&ctrls)[N])
{
    // The tables give widths only; every control is added with height 0.
    for (const CtrlRow& ctrl : ctrls)
        row.Add(ctrl.id, SIZE{ctrl.width, 0}, ctrl.className, ctrl.style);
}

}  // namespace

CPlayPanel::CPlayPanel(IPlayPanelHost& frame, CDoc& doc) : m_frame(frame), m_doc(doc)
{
    BuildRows();
}

CPlayPanel::~CPlayPanel() = default;

void CPlayPanel::BuildRows()
{
    AddRow(m_rows[ROW_POSITION], kPositionRow);
    AddRow(m_rows[ROW_COUNT], kCountRow);
    AddRow(m_rows[ROW_LEFT], kLeftRow);
    AddRow(m_rows[ROW_PLAY], kPlayRow);
    AddRow(m_rows[ROW_CUSTOM], kCustomRow);
    AddRow(m_rows[ROW_RIGHT], kRightRow);
    AddRow(m_rows[ROW_PAGE], kPageRow);
}

LRESULT CPlayPanel::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    // The controls are made by the panel and not by the dialog template, so the dialog's font has
    // to be handed to those that show text.
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    SetUpPinButton();
    // The windows must exist before the GetDlgItem lookups below, which subclass and bind them.
    for (const CDlgCtrls& row : m_rows)
        row.CreateWindows(m_hWnd);
    m_posBar.SubclassWindow(GetDlgItem(kPosBarId));
    LoadTrackImages(m_posBar);
    m_posBar.LoadFillImage(MAKEINTRESOURCEW(IDB_TRACK_FILL), kImageType);
    m_countText = GetDlgItem(kCountTextId);
    ::SendMessageW(m_countText, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetUpPeriodBox(font);
    m_clockImage.SubclassWindow(GetDlgItem(kClockId));
    m_clockImage.LoadImage(MAKEINTRESOURCEW(IDB_PLAY_CLOCK), kImageType, 0);
    SetUpButtons();
    m_customButton = GetDlgItem(ID_CUSTOM_BUTTON);
    ::SendMessageW(m_customButton, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The rows slider has the track and the thumbs but no fill.
    m_rowsBar.SubclassWindow(GetDlgItem(kRowsBarId));
    LoadTrackImages(m_rowsBar);
    UpdateLayout();
    // Returning 0 from WM_INITDIALOG keeps the dialog manager from moving the focus into the
    // panel.
    return 0;
}

void CPlayPanel::SetUpPinButton()
{
    PreparePinButton(m_pinButton, m_hWnd);
    m_pinButton.m_clickListeners.Add(MakeMemfunListener(this, &CPlayPanel::OnPinClicked));
}

void CPlayPanel::OnPinClicked(void*, void*)
{
    // The pinned state lives in the frame; the panel keeps no copy, so it asks and sets the
    // opposite.
    m_frame.SetPlayPanelPinned(!m_frame.IsPlayPanelPinned());
}

void CPlayPanel::SetUpPeriodBox(HFONT font)
{
    const HWND combo = GetDlgItem(kPeriodBoxId);
    // The box is bound to the slideshow's own record, so the panel needs no second copy of the
    // period.
    m_timeCombo.Bind(combo, &m_slideshow.GetPeriodBoxRecord(), FieldAccessor<&CPlaySetting::SlideshowTime>());
    ::SetWindowLongPtrW(combo, GWL_EXSTYLE, ::GetWindowLongPtrW(combo, GWL_EXSTYLE) | WS_EX_RIGHT);
    m_timeCombo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The entries go through the box's own converter, so they read the same as the value it shows:
    // 500 becomes 0.500.
    for (const DWORD period : kPeriods)
        m_timeCombo.AddString(m_timeCombo.m_converter.Format(period).c_str());
    m_timeCombo.m_changed.Add(MakeMemfunListener(this, &CPlayPanel::OnTimeChanged));
}

void CPlayPanel::SetUpButtons()
{
    for (const ButtonPicture& picture : kButtonPictures) {
        // Each button sits in its own allocation, so its address stays the same while m_buttons
        // grows; a subclassed window depends on that.
        auto button = std::make_unique<CImageButton>();
        button->SubclassWindow(GetDlgItem(picture.id));
        // LoadImages gets the plain number, from which the next id can be reached for the disabled
        // picture. The others load a single picture as state 0.
        if (picture.withDisabled)
            button->LoadImages(picture.picture, kImageType);
        else
            button->LoadStateImage(MAKEINTRESOURCEW(picture.picture), kImageType, 0);
        m_buttons.push_back(std::move(button));
    }
}

void CPlayPanel::ApplySetting()
{
    // Without a window nothing is applied and nothing registered, so the call has to be repeated
    // once the panel exists.
    if (!IsWindow())
        return;
    RECT window{};
    GetWindowRect(&window);
    // The height is forced to kPanelHeight while the width and the position stay as they are.
    SetWindowPos(nullptr, 0, 0, window.right - window.left, kPanelHeight,
                 SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    RegisterOnce();
    const CSetting& setting = GetCurrentSetting();
    m_slideshow.Apply(setting.Play);
    const int maxRows = setting.UI.MaxRows;
    // The range comes before the position, so that the position is set against the new limits.
    m_rowsBar.SetRange(1, maxRows, true);
    m_rowsBar.SetPos(setting.Layout.Rows);
    ApplyCustomButton();
}

void CPlayPanel::ApplyCustomButton()
{
    // The type is an offset from IDS_CUSTOM_BUTTON_NONE, so the text ids must follow one another
    // in the order of the types. Type 0 hides the button.
    const auto type = static_cast<UINT>(GetCurrentSetting().UI.CustomButtonType);
    ::SetWindowTextW(m_customButton, LoadResourceText(IDS_CUSTOM_BUTTON_NONE + type, false).c_str());
    ::ShowWindow(m_customButton, type != 0 ? SW_SHOWNA : SW_HIDE);
    // The page group gives the shown button its room.
    UpdateLayout();
}

void CPlayPanel::RegisterOnce()
{
    if (m_registered)
        return;
    // The flag is set before the registrations, and SaveSetting relies on it too.
    m_registered = true;
    // The main view should exist by the first call: a later one returns above and does not come
    // back for the view's listeners.
    if (CMainView* view = m_frame.GetMainView()) {
        m_listeners.emplace_back(&view->GetTickStatusListeners(), this, &CPlayPanel::OnTick);
        m_listeners.emplace_back(&view->GetStepListeners(), this, &CPlayPanel::OnViewStep);
    }
    m_listeners.emplace_back(&m_doc.GetTargetListeners(), this, &CPlayPanel::OnTargetsChanged);
    // Made after the first open, the panel counts what is listed.
    if (!m_doc.GetTargets().empty())
        OnTargetsChanged(nullptr, nullptr);
    m_listeners.emplace_back(&m_frame.GetDpiChangeListeners(), this, &CPlayPanel::OnDpiChanged);
    if (CAutoHideManager* manager = m_frame.GetPlayPanelAutoHide())
        m_listeners.emplace_back(&manager->m_beforeHideListeners, this, &CPlayPanel::CanHide);
    m_frame.AddInputKey(this);
}

void CPlayPanel::SaveSetting()
{
    // Before the first apply the panel holds defaults, not the user's section
    // (a start-up that failed still quits through here).
    if (m_registered)
        m_slideshow.Save(GetCurrentSetting().Play);
}

void CPlayPanel::RefreshTimeText()
{
    // Settings can change before the panel has its window, and then there is no box to refresh.
    if (m_timeCombo.IsWindow())
        m_timeCombo.ShowValue();
}

void CPlayPanel::OnTimeChanged(void*, void*)
{
    m_slideshow.PeriodEdited();
    // With either flag set the auto scroll is left alone; a new period resets it only when both
    // are clear.
    const DWORD derived = AutoScrollFlags::UseAutoScrollTime | AutoScrollFlags::UseAutoScrollSpeed;
    if ((GetPlay().AutoScrollFlags & derived) == 0)
        if (IAutoScrollStep* autoScroll = FindAutoScroll())
            autoScroll->ResetAutoScroll();
}

LRESULT CPlayPanel::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    UpdateLayout();
    // The pin button is drawn on the panel's own client area, so the panel has to be repainted
    // along with the new layout.
    Invalidate();
    return 0;
}

LRESULT CPlayPanel::OnSetFont(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The low word of lParam tells whether the control should redraw at once; it is passed on
    // unchanged.
    const BOOL redraw = LOWORD(lParam);
    // A dialog can receive WM_SETFONT before WM_INITDIALOG, when the box is not yet bound.
    // OnInitDialog then hands out the font itself.
    if (m_timeCombo.IsWindow())
        m_timeCombo.SendMessage(WM_SETFONT, wParam, redraw);
    ::SendMessageW(m_countText, WM_SETFONT, wParam, redraw);
    ::SendMessageW(m_customButton, WM_SETFONT, wParam, redraw);
    UpdateLayout();
    return 0;
}

LRESULT CPlayPanel::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    // BeginPaint and EndPaint also validate the update region; without them WM_PAINT would keep
    // coming.
    PAINTSTRUCT paint;
    if (const HDC dc = ::BeginPaint(m_hWnd, &paint))
        m_pinButton.Draw(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CPlayPanel::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    const int id = LOWORD(wParam);
    // A zero lParam means a menu or an accelerator, not one of the panel's controls, so the
    // command is left to others.
    if (lParam == 0) {
        handled = FALSE;
        return 0;
    }
    // Play is toggled right here and the menu button runs its slot at once. The frame's commands
    // are posted instead, so they run after this click has been handled.
    if (id == ID_PLAY) {
        SetPlayImage(!IsPlaying());
    } else if (id == kPlayMenuButtonId) {
        if (ICommandRouter* router = ICommandRouter::Instance)
            router->RunSlot(kPlayMenuSlot);
    } else if (std::find(std::begin(kFrameCommands), std::end(kFrameCommands), id) != std::end(kFrameCommands)) {
        ::PostMessageW(m_frame.GetCommandWindow(), WM_COMMAND, wParam, lParam);
    } else {
        // The bound period box takes its own notifications back.
        handled = FALSE;
    }
    return 0;
}

LRESULT CPlayPanel::OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    RECT loupe{};
    // The coordinates are signed: on a monitor left of the primary one a low word of 65526 means
    // -10. Without the casts the hit test would miss the button there.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // GetWindowRect and the message's point are both in screen coordinates, so they compare
    // directly. A click outside the loupe button stays unhandled.
    if (!::GetWindowRect(GetDlgItem(ID_SHOW_LOUPE), &loupe) || !::PtInRect(&loupe, point)) {
        handled = FALSE;
        return 0;
    }
    if (ICommandRouter* router = ICommandRouter::Instance)
        router->RunSlot(kLoupeSettingsSlot);
    return 0;
}

LRESULT CPlayPanel::OnHScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    const auto slider = reinterpret_cast<HWND>(lParam);
    if (slider != m_posBar.m_hWnd && slider != m_rowsBar.m_hWnd) {
        handled = FALSE;
        return 0;
    }
    const bool rows = slider == m_rowsBar.m_hWnd;
    // The position is read from the slider itself, because the message could carry only 16 bits of
    // it.
    OnSliderScroll(rows, LOWORD(wParam), (rows ? m_rowsBar : m_posBar).m_pos);
    return 0;
}

void CPlayPanel::OnSliderScroll(bool rows, int code, int position)
{
    CMainView* view = m_frame.GetMainView();
    // A missing view also gives a null layout, so past the next check both can be used.
    const CLayoutPtr layout = view ? view->GetLayout() : nullptr;
    if (!layout)
        return;
    CActionPtr action;
    bool runNow = false;
    if (code == SB_LINELEFT || code == SB_LINERIGHT) {
        // A step on either slider is turned into one wheel notch: left gives 120, right gives
        // -120.
        const int delta = code == SB_LINELEFT ? WHEEL_DELTA : -WHEEL_DELTA;
        action = rows ? CActionRowsInOut::Create(delta, nullptr) : CActionPage::Create(delta, layout->m_rows, 0);
    } else if (code == SB_THUMBTRACK) {
        runNow = true;
        // The rows slider's position is the wanted number of rows. The other slider's position
        // goes through RowToIndex with the number of cells on a page, for example 4 columns times
        // 3 rows, 12.
        if (rows)
            action = CActionRows::CreateForLayout(*layout, position, nullptr);
        else
            action = CActionScrollTo::Create(layout->RowToIndex(position, layout->m_cols * layout->m_rows), 0);
    }
    // Scroll codes other than a line step or a thumb drag leave the action null, and nothing is
    // pushed.
    if (action)
        view->PushAction(action, runNow);
}

void CPlayPanel::OnViewStep(void* sender, void*)
{
    // The view sends itself as the sender; registering this listener with another kind of sender
    // would break the cast.
    auto* view = static_cast<CMainView*>(sender);
    const CLayoutPtr& layout = view->GetLayout();
    if (!layout)
        return;
    int minimum = 0;
    int maximum = 0;
    // GetPageScroll fills the two limits and returns the position between them, all for the
    // targets now shown.
    const int page = layout->GetPageScroll(minimum, maximum, static_cast<int>(view->GetShownTargets().size()));
    m_posBar.SetRange(minimum, maximum, true);
    m_posBar.SetPos(page);
    // The number of rows can change without this slider, so its thumb follows on each step.
    m_rowsBar.SetPos(layout->m_rows);
}

std::wstring CPlayPanel::FormatCount(size_t folders, size_t total)
{
    // folders must not exceed total, or the unsigned subtraction wraps round to a huge count.
    const size_t files = total - folders;
    std::wstring text;
    if (folders > 0) {
        text = std::to_wstring(folders) + L" " + LoadResourceText(folders == 1 ? IDS_COUNT_FOLDER : IDS_COUNT_FOLDERS, false);
        if (files > 0)
            text += LoadResourceText(IDS_COUNT_SEPARATOR, false);
    }
    // The file part is left out only when there are folders and nothing else. So 1 of 5 gives one
    // folder and 4 files, 2 of 2 gives the folders alone, and 0 of 0 still gives a count of 0
    // files.
    if (folders == 0 || files > 0)
        text += std::to_wstring(files) + L" " + LoadResourceText(files == 1 ? IDS_COUNT_FILE : IDS_COUNT_FILES, false);
    return text;
}

void CPlayPanel::OnTargetsChanged(void*, void*)
{
    const auto& targets = m_doc.GetTargets();
    // A null target is not counted as a folder, so FormatCount numbers it among the files.
    const size_t folders = static_cast<size_t>(
        std::count_if(targets.begin(), targets.end(), [](const auto& target) { return target && target->IsFolder(); }));
    ::SetWindowTextW(m_countText, FormatCount(folders, targets.size()).c_str());
}

void CPlayPanel::OnDpiChanged(void*, void*)
{
    // Reloaded at the new size by the next layout.
    m_pinButton.SetImage(nullptr);
    m_pinButton.Invalidate(true);
}

void CPlayPanel::CanHide(void*, void* argument)
{
    // The argument must point to a bool. It is set to true while a menu is open or the mouse
    // capture is in the panel, and otherwise left as other listeners put it.
    bool& cancel = *static_cast<bool*>(argument);
    if (m_frame.IsMenuActive() || IsSameOrChildWindow(m_hWnd, ::GetCapture()))
        cancel = true;
}

bool CPlayPanel::IsInputKey(UINT key, UINT modifiers)
{
    // A focused slider decides for itself which keys it takes. The handle checks matter: with no
    // focus window and no slider window yet, null would equal null and pick the slider.
    const HWND focus = ::GetFocus();
    if (m_posBar.m_hWnd && focus == m_posBar.m_hWnd)
        return m_posBar.IsInputKey(key, modifiers);
    if (m_rowsBar.m_hWnd && focus == m_rowsBar.m_hWnd)
        return m_rowsBar.IsInputKey(key, modifiers);
    return CIsInputKey::IsInputKey(key, modifiers);
}

BOOL CPlayPanel::PreTranslateMessage(MSG* msg)
{
    // True means the message has been used up by the dialog's keyboard handling and must not be
    // dispatched again.
    return IsWindow() && ::IsDialogMessageW(m_hWnd, msg);
}

}  // namespace fvt
