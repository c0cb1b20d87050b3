#pragma once

#include "resources/Dialogs.h"
#include "app/PlayPanelHost.h"
#include "app/Slideshow.h"
#include "atl/AtlDialog.h"
#include "atl/AtlMsgMap.h"
#include "foundation/ScopedListener.h"
#include "settings/PlaySetting.h"
#include "uikit/bound_controls/BoundValueCombo.h"
#include "uikit/controls/ClientButton.h"
#include "uikit/controls/ImageButton.h"
#include "uikit/controls/ImageStatic.h"
#include "uikit/controls/SlideBar.h"
#include "uikit/dialog_templates/DlgCtrls.h"
#include "uikit/windows/InputKey.h"
#include "uikit/windows/MessageFilterImpl.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CMsg;

namespace fvt {

class CDoc;

// The period box: milliseconds shown as seconds with three decimals.
using CPeriodCombo = CComboBoxValue<CPlaySetting, CIntConverter<unsigned long, 3, 0>>;

// The bar along the frame's bottom edge: the slideshow's controls, the
// position and rows sliders, the shortcut buttons and the folder and file
// count. It owns the slideshow, shows its state and takes its steps on every
// tick of the main view. A modeless child dialog of the frame.
class CPlayPanel : public ATL::CDialogImpl<CPlayPanel, ATL::CWindowW>,
                   public CIsInputKeyImpl<CPlayPanel>,
                   public CMessageFilterImpl,
                   private ISlideshowSteps,
                   private ISlideshowView
{
public:
    enum { IDD = IDD_PLAY_PANEL };

    // The ids of the controls the panel makes itself.
    enum : int {
        kPosBarId = 400,
        kCountTextId = 401,
        kPeriodBoxId = 402,
        kClockId = 403,
        kPlayMenuButtonId = 404,
        kRowsBarId = 405,
    };
    static constexpr UINT kPanelHeight = 120;

    BEGIN_MSG_MAP(CPlayPanel)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        MESSAGE_HANDLER(WM_HSCROLL, OnHScroll)
        CHAIN_MSG_MAP_MEMBER(m_pinButton)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    // The frame and the document outlive the panel; no window is made.
    CPlayPanel(IPlayPanelHost& frame, CDoc& doc);
    ~CPlayPanel() override;

    // Settings: the first call also registers the panel's listeners and key
    // routing, once for the panel's life.
    void ApplySetting();
    void SaveSetting();
    void RefreshTimeText();

    // The slideshow.
    CSlideshow& GetSlideshow() { return m_slideshow; }
    const CSlideshow& GetSlideshow() const { return m_slideshow; }
    void SetPlayImage(bool playing) { m_slideshow.SetPlaying(playing); }
    void SetSlideshowTime(DWORD ms) { m_slideshow.SetPeriod(ms); }
    void SetAutoSkip(bool on) { m_slideshow.SetAutoSkip(on); }
    void SetLoop(bool on) { m_slideshow.SetLoop(on); }
    void OnTick(void* sender, void* argument);
    void OnTimeChanged(void* sender, void* argument);
    bool IsPlaying() const { return m_slideshow.IsPlaying(); }
    const CPlaySetting& GetPlay() const { return m_slideshow.GetPlay(); }
    const CIdle& GetSlideShowIdle() const { return m_slideshow.GetSlideShowIdle(); }
    // Where "Slideshow finished" shows: the main view's popup unless a test
    // gives its own (null puts the popup back).
    void SetFinishedMsgSink(::CMsg* sink) { m_finishedMsg = sink; }

    // Listeners of the view, the document, the frame and the auto-hide manager.
    void OnViewStep(void* sender, void* argument);
    void OnTargetsChanged(void* sender, void* argument);
    void OnDpiChanged(void* sender, void* argument);
    void CanHide(void* sender, void* argument);

    bool IsInputKey(UINT key, UINT modifiers) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void UpdateLayout();

    // The count text of d folders among total targets.
    static std::wstring FormatCount(size_t folders, size_t total);

    CSlideBar m_posBar;
    CSlideBar m_rowsBar;
    CPeriodCombo m_timeCombo;
    CClientButton m_pinButton;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL& handled);
    LRESULT OnHScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL&);

    void BuildRows();
    void SetUpPinButton();
    void SetUpPeriodBox(HFONT font);
    void SetUpButtons();
    void RegisterOnce();
    void ApplyCustomButton();
    void OnPinClicked(void* sender, void* argument);
    void OnSliderScroll(bool rows, int code, int position);

    // The slideshow's steps, through the command table, the frame and the
    // user's state.
    bool IsBusy() override;
    void KeepDisplayAwake() override;
    UINT RunAutoScroll(const CTickStatus& tick) override;
    void RestartAutoScrollWait(DWORD now) override;
    bool BeginAdvance() override;
    bool ProbeNextPage() override;
    void RunNextPage() override;
    bool RunOpenNext() override;
    bool RunScrollToFirst() override;
    bool RunStop() override;
    void ShowFinished() override;
    // The slideshow's state on the play button and in the period box.
    void ShowPlaying(bool playing) override;
    void ShowPeriod() override;

    IPlayPanelHost& m_frame;
    CDoc& m_doc;
    CSlideshow m_slideshow{*this};
    std::vector<int> m_metrics;
    // Rows in order: position, count, left group, play, custom, right group, page group.
    enum Row { ROW_POSITION, ROW_COUNT, ROW_LEFT, ROW_PLAY, ROW_CUSTOM, ROW_RIGHT, ROW_PAGE, ROW_COUNT_ALL };
    std::array<CDlgCtrls, ROW_COUNT_ALL> m_rows;
    HWND m_countText = nullptr;
    CImageStatic m_clockImage;
    std::vector<std::unique_ptr<CImageButton>> m_buttons;
    HWND m_customButton = nullptr;
    ::CMsg* m_finishedMsg = nullptr;
    bool m_registered = false;
    bool m_inLayout = false;
    std::vector<CScopedListener> m_listeners;
};

}  // namespace fvt
