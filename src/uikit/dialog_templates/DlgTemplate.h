#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One extended dialog template (DLGTEMPLATEEX and its items) in a byte
// buffer, so that the interface font can be written in before the dialog
// exists. Empty until built. Items start on DWORD boundaries counted from
// the first byte.
class CDlgTemplate
{
public:
    // The RT_DIALOG resource of the resource module; only the extended form is
    // taken (IDS_RESOURCE_DATA_MISSING with E_NOTIMPL otherwise, the buffer
    // unchanged).
    void LoadFromResource(WORD id);

    // Writes the face, moving the items when its length changes, and sets
    // DS_SHELLFONT for "MS Shell Dlg", else clears DS_FIXEDSYS and sets
    // DS_SETFONT. A template without font members stays unchanged.
    void SetFontFace(const std::wstring& face);
    // IDS_CAST_ERROR above 65535 or below 0, before anything changes.
    void SetPointSize(int points);
    // FontStyle BOLD gives weight 700 (else 400), ITALIC the italic flag.
    void SetFontStyle(int style);

    // Null without a valid header or font members.
    const wchar_t* GetTypeface() const;
    // IDS_UNKNOWN_VALUE with "D_DLGTEMPLATEEX" and the member index without
    // font members.
    WORD GetPointSize() const;
    int GetFontStyle() const;

    // In dialog units; zeros without a valid header.
    POINT GetPos() const;
    SIZE GetSize() const;
    RECT GetRect() const;
    // The rectangle of the first item with the id, in dialog units; zeros
    // when none has it.
    RECT GetItemRect(DWORD id) const;

    // The first byte, or null without a valid extended header.
    const BYTE* GetHeader() const;

    bool IsEmpty() const { return m_data.empty(); }
    void Clear() { m_data.clear(); }
    std::vector<BYTE>& GetData() { return m_data; }
    const std::vector<BYTE>& GetData() const { return m_data; }

private:
    bool HasHeader() const;
    void SetStyle(DWORD style);
    DWORD GetStyle() const;

    std::vector<BYTE> m_data;
};

// "MS Shell Dlg" without regard to case.
bool IsShellDlgFace(const std::wstring& face);
