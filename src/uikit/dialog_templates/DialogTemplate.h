#pragma once

#include "uikit/dialog_templates/TemplateMembers.h"

#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One control of a dialog template, in the extended shape.
class CDialogItemTemplate
{
public:
    void Clear() { *this = CDialogItemTemplate(); }
    bool operator==(const CDialogItemTemplate& other) const;
    bool operator!=(const CDialogItemTemplate& other) const { return !(*this == other); }
    // One line: label, help, styles, place, id, class, title, data size.
    void WriteText(std::wostream& out, int indent, const std::wstring& label) const;

    DWORD m_helpID = 0;
    DWORD m_exStyle = 0;
    DWORD m_style = 0;
    short m_x = 0;
    short m_y = 0;
    short m_cx = 0;
    short m_cy = 0;
    DWORD m_id = 0;
    CNameOrOrdinal m_class;
    CNameOrOrdinal m_title;
    std::vector<BYTE> m_data;
};

using CDialogItemTemplates = std::vector<std::shared_ptr<CDialogItemTemplate>>;

// Same count and pairwise equal items.
bool AreEqualItems(const CDialogItemTemplates& a, const CDialogItemTemplates& b);

// A whole dialog template as plain records, read from either form (plain
// DLGTEMPLATE or DLGTEMPLATEEX) and always held in the extended shape.
// Written back it keeps its bytes, alignment aside; only a 0xFFFF 0 ordinal
// and a creation-data count of 1 or 2 are normalised.
class CDialogTemplate
{
public:
    void Reset() { *this = CDialogTemplate(); }

    // The extended form when the template starts with dlgVer 1 and signature
    // 0xFFFF, else the plain form. With a size, a template that runs past it
    // is IDS_BUFFER_OVERRUN; without one (templates the system hands over) the
    // header is trusted. A template without font members is IDS_UNKNOWN_VALUE.
    void Parse(const void* data, size_t size = SIZE_MAX);
    void ParseDlgTemplateEx(const void* data, size_t size = SIZE_MAX);
    void ParseDlgTemplate(const void* data, size_t size = SIZE_MAX);

    // Writes the extended form for signature 0xFFFF, else the plain one, and
    // returns the size; with measureOnly nothing is written (out may be null).
    // IDS_INTERNAL_ERROR for an extended dlgVer other than 1 or an item list
    // shorter than m_cDlgItems; IDS_CAST_ERROR for a plain item id above
    // 65535.
    size_t Write(void* out, bool measureOnly) const;

    bool operator==(const CDialogTemplate& other) const;
    bool operator!=(const CDialogTemplate& other) const { return !(*this == other); }

    std::shared_ptr<CDialogItemTemplate> FindItem(DWORD id) const;

    // The header line, then the items between braces one level deeper.
    void WriteText(std::wostream& out, int indent, const std::wstring& label) const;

    WORD m_dlgVer = 1;
    WORD m_signature = 0xFFFF;
    DWORD m_helpID = 0;
    DWORD m_exStyle = 0;
    DWORD m_style = 0;
    WORD m_cDlgItems = 0;
    short m_x = 0;
    short m_y = 0;
    short m_cx = 0;
    short m_cy = 0;
    CNameOrOrdinal m_menu;
    CNameOrOrdinal m_class;
    std::wstring m_title;
    WORD m_pointSize = 0;
    WORD m_weight = 0;
    BYTE m_italic = 0;
    BYTE m_charset = 0;
    std::wstring m_typeface;
    CDialogItemTemplates m_items;

private:
    template <class TReadItem>
    void ParseItems(const BYTE* start, size_t size, size_t position, const CTemplateLayout& layout, int count,
                    TReadItem readItem);
    // x, y, cx, cy, menu, class and title, which follow each other from x in
    // both header layouts.
    void ReadFrame(const CTemplateMembers& header, int x);
    // The members both header forms share, from the item count to the title.
    void WriteFrame(CTemplateWriter& writer) const;
    void WriteHeaderEx(CTemplateWriter& writer) const;
    void WriteHeader(CTemplateWriter& writer) const;
};

bool operator==(const CNameOrOrdinal& a, const CNameOrOrdinal& b);
