#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// How many bytes a member of a dialog template occupies at its position.
enum class DynamicMemberType : int
{
    n1,
    un1,
    n2,
    un2,
    n4,
    un4,
    n8,
    un8,
    un1_data,  // its first byte, or 1 when that is 0 (the count includes itself)
    un2_data,  // its first WORD, or 2 when that is 0
    un4_data,  // its first DWORD, or 4 when that is 0
    sz,
    wsz,
    wsz_or_w,  // 4 when its first WORD is 0xFFFF (an ordinal follows), else as wsz
};

// Bytes taken by the member; IDS_UNKNOWN_VALUE for a kind outside the table.
// Without a limit the member is trusted; with one, a member that does not fit
// in limit bytes gives SIZE_MAX.
size_t GetTemplateMemberSize(DynamicMemberType kind, const BYTE* member, size_t limit = SIZE_MAX);

// The member layouts of the four template structures.
namespace D_DLGTEMPLATEEX {
enum : int
{
    IDX_dlgVer,
    IDX_signature,
    IDX_helpID,
    IDX_exStyle,
    IDX_style,
    IDX_cDlgItems,
    IDX_x,
    IDX_y,
    IDX_cx,
    IDX_cy,
    IDX_menu,
    IDX_windowClass,
    IDX_title,
    IDX_pointSize,
    IDX_weight,
    IDX_italic,
    IDX_charset,
    IDX_typeface,
};
}  // namespace D_DLGTEMPLATEEX

namespace D_DLGTEMPLATE {
enum : int
{
    IDX_style,
    IDX_dwExtendedStyle,
    IDX_cdit,
    IDX_x,
    IDX_y,
    IDX_cx,
    IDX_cy,
    IDX_menu,
    IDX_windowClass,
    IDX_title,
    IDX_pointSize,
    IDX_typeface,
};
}  // namespace D_DLGTEMPLATE

namespace D_DLGITEMTEMPLATEEX {
enum : int
{
    IDX_helpID,
    IDX_exStyle,
    IDX_style,
    IDX_x,
    IDX_y,
    IDX_cx,
    IDX_cy,
    IDX_id,
    IDX_windowClass,
    IDX_title,
    IDX_extraData,
};
}  // namespace D_DLGITEMTEMPLATEEX

namespace D_DLGITEMTEMPLATE {
enum : int
{
    IDX_style,
    IDX_dwExtendedStyle,
    IDX_x,
    IDX_y,
    IDX_cx,
    IDX_cy,
    IDX_id,
    IDX_windowClass,
    IDX_title,
    IDX_extraData,
};
}  // namespace D_DLGITEMTEMPLATE

// A layout: its name for error messages and the kind of each member.
struct CTemplateLayout
{
    const wchar_t* name;
    const DynamicMemberType* kinds;
    int count;
};

extern const CTemplateLayout kDlgTemplateExLayout;
extern const CTemplateLayout kDlgTemplateLayout;
extern const CTemplateLayout kDlgItemTemplateExLayout;
extern const CTemplateLayout kDlgItemTemplateLayout;

// A name-or-ordinal member as ordinal and name.
struct CNameOrOrdinal
{
    WORD ordinal = 0;
    std::wstring name;
};

// The offsets of the first count members of a layout from a start, each
// sized by its kind and its own bytes. Only members that fit the limit are
// walked: Complete() tells whether all count did. A lookup by an index
// outside the walk, or with a kind whose size differs from the member's
// span, throws IDS_UNKNOWN_VALUE with the layout name and the index.
class CTemplateMembers
{
public:
    CTemplateMembers(const CTemplateLayout& layout, const BYTE* start, int count, size_t limit = SIZE_MAX);

    bool Complete() const { return m_complete; }
    int GetCount() const { return static_cast<int>(m_offsets.size()) - 1; }
    size_t GetOffset(int index) const;
    // The end of the last walked member.
    size_t GetEnd() const { return m_offsets.back(); }
    // IDS_BUFFER_OVERRUN naming the layout when the walk stopped short.
    void CheckComplete() const;

    const BYTE* Member(int index, DynamicMemberType kind) const;
    BYTE ReadByte(int index) const;
    WORD ReadWord(int index) const;
    DWORD ReadDword(int index) const;
    short ReadShort(int index) const;
    CNameOrOrdinal ReadNameOrOrdinal(int index) const;
    std::wstring ReadString(int index) const;
    std::vector<BYTE> ReadData(int index) const;

private:
    size_t Span(int index) const;
    [[noreturn]] void ThrowIndex(int index) const;

    const CTemplateLayout& m_layout;
    const BYTE* m_start;
    std::vector<size_t> m_offsets;  // one per walked member, then the end
    bool m_complete = true;
};

// Appends template members at a running position; a measuring writer only
// counts. Alignment bytes are skipped, not written.
class CTemplateWriter
{
public:
    CTemplateWriter(BYTE* out, bool measureOnly) : m_out(out), m_measure(measureOnly) {}

    size_t GetPosition() const { return m_pos; }
    void AlignDword();
    void Put(const void* bytes, size_t count);
    void Byte(BYTE value) { Put(&value, 1); }
    void Word(WORD value) { Put(&value, 2); }
    void Dword(DWORD value) { Put(&value, 4); }
    void Short(short value) { Put(&value, 2); }
    void NameOrOrdinal(const CNameOrOrdinal& value);
    void String(const std::wstring& text);
    // A WORD 0 for no data, else the WORD length + 2 and the bytes;
    // IDS_CAST_ERROR above 65533 bytes.
    void Data(const std::vector<BYTE>& data);

private:
    BYTE* m_out;
    bool m_measure;
    size_t m_pos = 0;
};

inline size_t AlignDword(size_t offset)
{
    return (offset + 3) & ~static_cast<size_t>(3);
}

// Style bit tests and changes on a style word.
inline bool HasStyleBits(DWORD style, DWORD bits)
{
    return (style & bits) == bits;
}
inline void AddStyleBits(DWORD& style, DWORD bits)
{
    style |= bits;
}
inline void SetStyleBits(DWORD& style, DWORD bits, bool on)
{
    style = on ? style | bits : style & ~bits;
}
