#pragma once

#include <windows.h>

#include <ostream>

// "MS Shell Dlg" at 9 points for the screen. E_FAIL when the font cannot be
// made; the caller owns the font.
HRESULT CreateDialogFont(HFONT& font);
// The same LOGFONT without making the font.
void InitDialogLogFont(LOGFONTW& logFont);
void InitDialogLogFont(LOGFONTW& logFont, int height);

void GetDefaultGuiLogFont(LOGFONTW& logFont);
// The font's LOGFONT, or the system menu font's when there is no font;
// false when it cannot be read.
bool GetMenuLogFont(HFONT font, LOGFONTW& logFont);
// Every field equal, the face name compared case-sensitively up to its end.
bool IsSameLogFont(const LOGFONTW& a, const LOGFONTW& b);
void GetIconTitleLogFont(LOGFONTW& logFont);

// The font of the window or of the nearest ancestor that answers WM_GETFONT;
// null when none does.
HFONT FindWindowFont(HWND window);
// The window's font underlined, owned by the caller; null on failure.
HFONT CreateUnderlinedFont(HWND window, HFONT& font);

// Makes a static control as wide as its text, keeping its left, top and
// height.
void FitStaticToText(HWND control);
// Clears BS_DEFPUSHBUTTON from the button's style and redraws it.
void ClearDefPushButtonStyle(HWND button);

// Selects an object into a DC and puts the previous object back when it
// ends. Given no DC it selects nothing and restores nothing.
class CSelectObject
{
public:
    CSelectObject(HDC dc, HGDIOBJ object);
    ~CSelectObject();
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

    // Into another DC: the old one gets its previous object back first.
    // Into the same DC: only selects.
    void Select(HDC dc, HGDIOBJ object);

private:
    void Restore();

    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// Text forms for diagnostics.
void WriteLogFont(std::wostream& out, const LOGFONTW& logFont);
void WriteTextMetric(std::wostream& out, const TEXTMETRICW& metrics);
void WriteVector3(std::wostream& out, const float (&vector)[3]);
