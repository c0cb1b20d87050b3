#pragma once

#include <windows.h>

namespace fvt_test {

// Windows' dialog manager for a per-monitor aware dialog, which Wine lacks
// (it sends no WM_DPICHANGED and scales no dialog). While this lives it
// stands between the dialog and its procedure: ChangeDpi sends
// WM_DPICHANGED, and when the procedure leaves the message to DefDlgProc, as
// Windows documents, the dialog gets a font scaled to the new DPI
// (WM_GETFONT answers it, every control receives it by WM_SETFONT), each
// control's rectangle is scaled and the window takes the suggested
// rectangle. A procedure that handles the message gets none of it.
class CDialogDpiManager
{
public:
    CDialogDpiManager(HWND dialog, int dpi);
    // Gives the dialog its own procedure back while it still exists.
    ~CDialogDpiManager();
    CDialogDpiManager(const CDialogDpiManager&) = delete;
    CDialogDpiManager& operator=(const CDialogDpiManager&) = delete;

    // True when the dialog procedure left the message to the manager.
    bool ChangeDpi(int dpi);
    // The dialog font the manager made at the last change; null before.
    HFONT Font() const { return m_font; }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Scale(int dpi, const RECT& suggested);

    HWND m_dialog;
    DLGPROC m_procedure;
    int m_dpi;
    HFONT m_font = nullptr;
    bool m_scaled = false;  // by the last change
};

}  // namespace fvt_test
