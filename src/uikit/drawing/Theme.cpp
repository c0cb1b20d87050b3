/*
 * Wraps a uxtheme handle: Open acquires it, Close gives it back, and the other methods pass it on
 * to the theme API with their arguments.
 */
#include "uikit/drawing/Theme.h"

HRESULT CTheme::Open(HWND window, const wchar_t* classList)
{
    // Close answers S_FALSE when nothing was open, which does not count as FAILED. After a real
    // failure the old handle is kept and no new one is opened.
    const HRESULT closed = Close();
    if (FAILED(closed))
        return closed;
    m_theme = ::OpenThemeData(window, classList);
    return m_theme ? S_OK : E_FAIL;
}

HRESULT CTheme::Close()
{
    if (!m_theme)
        return S_FALSE;
    const HRESULT hr = ::CloseThemeData(m_theme);
    if (SUCCEEDED(hr))
        m_theme = nullptr;
    return hr;
}

HRESULT CTheme::DrawBackground(HDC dc, int part, int state, const RECT& rect, const RECT* clip) const
{
    // S_FALSE passes SUCCEEDED, so a caller that wants to paint a fallback must compare with S_OK.
    return m_theme ? ::DrawThemeBackground(m_theme, dc, part, state, &rect, clip) : S_FALSE;
}

HRESULT CTheme::GetSysFont(int fontId, LOGFONTW& font) const
{
    return m_theme ? ::GetThemeSysFont(m_theme, fontId, &font) : S_FALSE;
}

HRESULT CTheme::GetFont(HDC dc, int part, int state, int property, LOGFONTW& font) const
{
    // Without a theme, font keeps whatever the caller had in it.
    return m_theme ? ::GetThemeFont(m_theme, dc, part, state, property, &font) : S_FALSE;
}

HRESULT CTheme::DrawText(HDC dc, int part, int state, const wchar_t* text, int length, DWORD flags,
                         const RECT& rect) const
{
    return m_theme ? ::DrawThemeText(m_theme, dc, part, state, text, length, flags, 0, &rect) : S_FALSE;
}

HRESULT CTheme::DrawEdge(HDC dc, int part, int state, const RECT& rect, UINT edge, UINT flags, RECT* content) const
{
    return ::DrawThemeEdge(m_theme, dc, part, state, &rect, edge, flags, content);
}
