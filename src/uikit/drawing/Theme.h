#pragma once

#include <windows.h>
#include <uxtheme.h>

// One visual-theme handle, shared by shared pointer between the windows
// that draw with it. The drawing calls answer S_FALSE without a theme.
class CTheme
{
public:
    CTheme() = default;
    ~CTheme() { Close(); }
    CTheme(const CTheme&) = delete;
    CTheme& operator=(const CTheme&) = delete;

    // Closes a held theme first; E_FAIL when the window has no theme.
    HRESULT Open(HWND window, const wchar_t* classList);
    // S_FALSE when nothing is held; the handle goes only when closing worked.
    HRESULT Close();

    HRESULT DrawBackground(HDC dc, int part, int state, const RECT& rect, const RECT* clip) const;
    HRESULT GetSysFont(int fontId, LOGFONTW& font) const;
    HRESULT GetFont(HDC dc, int part, int state, int property, LOGFONTW& font) const;
    HRESULT DrawText(HDC dc, int part, int state, const wchar_t* text, int length, DWORD flags,
                     const RECT& rect) const;
    HRESULT DrawEdge(HDC dc, int part, int state, const RECT& rect, UINT edge, UINT flags, RECT* content) const;

    HTHEME GetHandle() const { return m_theme; }

private:
    HTHEME m_theme = nullptr;
};
