/*
 * Edits and reads an extended dialog template directly in its byte buffer. Menu, class and title
 * vary in length, so the font accessors walk the header again on each call instead of keeping
 * offsets; style and position sit before them and are reached at fixed offsets. A template has to
 * be loaded before its font can be set. Only a change of typeface can move the items, while the
 * other setters overwrite bytes in place.
 */
#include "uikit/dialog_templates/DlgTemplate.h"

#include "foundation/ErrorGuard.h"
#include "resources/strings/foundation.h"
#include "uikit/dialog_templates/DialogTemplate.h"
#include "uikit/dialog_templates/MoveMemory.h"
#include "uikit/dialog_templates/TemplateMembers.h"
#include "uikit/drawing/FontSetting.h"
#include "uikit/drawing/ResourceData.h"

#include <cstring>

namespace {

// The fixed part is version and signature (4 bytes), help id, extended style and style (12), item
// count (2) and four shorts of position and size (8), 26 in all. Style therefore starts at 12 and
// x at 18.
constexpr size_t kFixedHeaderSize = 26;
constexpr size_t kStyleOffset = 12;
constexpr size_t kPositionOffset = 18;
constexpr int kMembersWithFont = 18;
constexpr int kMembersWithoutFont = 13;

bool IsExtendedHeader(const BYTE* data, size_t size)
{
    // The size test comes first so that a short or empty buffer is never read.
    if (size < kFixedHeaderSize)
        return false;
    WORD words[2];
    std::memcpy(words, data, sizeof(words));
    return words[0] == 1 && words[1] == 0xFFFF;
}

// Needs at least 16 bytes and does not check, so callers establish a valid header first.
DWORD StyleOf(const std::vector<BYTE>& data)
{
    DWORD style;
    std::memcpy(&style, data.data() + kStyleOffset, sizeof(style));
    return style;
}

// The walked header members: none without a valid header, 18 with
// DS_SETFONT, else 13.
CTemplateMembers WalkHeader(const std::vector<BYTE>& data)
{
    if (!IsExtendedHeader(data.data(), data.size()))
        return CTemplateMembers(kDlgTemplateExLayout, data.data(), 0, data.size());
    // DS_SHELLFONT includes the DS_SETFONT bit, so it counts as having font members too.
    const int count = HasStyleBits(StyleOf(data), DS_SETFONT) ? kMembersWithFont : kMembersWithoutFont;
    return CTemplateMembers(kDlgTemplateExLayout, data.data(), count, data.size());
}

}  // namespace

bool IsShellDlgFace(const std::wstring& face)
{
    // The whole name has to match, so "MS Shell Dlg 2" is not accepted.
    return ::CompareStringOrdinal(face.c_str(), -1, L"MS Shell Dlg", -1, TRUE) == CSTR_EQUAL;
}

bool CDlgTemplate::HasHeader() const
{
    return IsExtendedHeader(m_data.data(), m_data.size());
}

const BYTE* CDlgTemplate::GetHeader() const
{
    return HasHeader() ? m_data.data() : nullptr;
}

DWORD CDlgTemplate::GetStyle() const
{
    return StyleOf(m_data);
}

void CDlgTemplate::SetStyle(DWORD style)
{
    std::memcpy(m_data.data() + kStyleOffset, &style, sizeof(style));
}

void CDlgTemplate::LoadFromResource(WORD id)
{
    DWORD size = 0;
    const auto* bytes = static_cast<const BYTE*>(LoadResourceData(MAKEINTRESOURCEW(id), RT_DIALOG, &size));
    if (!IsExtendedHeader(bytes, size))
        ThrowErrorHr(IDS_RESOURCE_DATA_MISSING, E_NOTIMPL, ResourceNameText(RT_DIALOG),
                     ResourceNameText(MAKEINTRESOURCEW(id)));
    // The copy gives the setters memory they may write to and resize.
    m_data.assign(bytes, bytes + size);
}

void CDlgTemplate::SetFontFace(const std::wstring& face)
{
    const CTemplateMembers members = WalkHeader(m_data);
    if (members.GetCount() != kMembersWithFont)
        return;
    const size_t length = (face.size() + 1) * 2;
    // The typeface is the last header member, so end minus start is its old size in bytes,
    // terminator included. Both are plain offsets and stay valid when resize reallocates the
    // buffer.
    const size_t start = members.GetOffset(D_DLGTEMPLATEEX::IDX_typeface);
    const size_t end = members.GetEnd();
    if (length != end - start) {
        // With the face at offset 38, "MS Shell Dlg" (26 bytes) ends at 64 and "Arial" (12 bytes)
        // at 50, rounded up to 52, so the items move down 12 bytes.
        const size_t oldItems = AlignDword(end);
        const size_t newItems = AlignDword(start + length);
        // A template without items may end before the aligned offset; the test keeps the unsigned
        // subtraction from wrapping.
        const size_t itemBytes = m_data.size() > oldItems ? m_data.size() - oldItems : 0;
        const size_t newSize = newItems + itemBytes;
        // Growing has to precede the move so that the destination exists; shrinking has to follow
        // it, or the last item bytes would be cut off before they are moved.
        if (newSize > m_data.size())
            m_data.resize(newSize);
        CMoveMemory moves;
        moves.Push(newItems, oldItems, itemBytes);
        moves.Execute(m_data.data());
        if (newSize < m_data.size())
            m_data.resize(newSize);
    }
    std::memcpy(m_data.data() + start, face.c_str(), length);
    DWORD style = GetStyle();
    if (IsShellDlgFace(face)) {
        AddStyleBits(style, DS_SHELLFONT);
    } else {
        // Removing DS_FIXEDSYS turns a former DS_SHELLFONT into plain DS_SETFONT.
        SetStyleBits(style, DS_FIXEDSYS, false);
        AddStyleBits(style, DS_SETFONT);
    }
    SetStyle(style);
}

void CDlgTemplate::SetPointSize(int points)
{
    const WORD size = IntToWord(points);
    const CTemplateMembers members = WalkHeader(m_data);
    BYTE* member = const_cast<BYTE*>(members.Member(D_DLGTEMPLATEEX::IDX_pointSize, DynamicMemberType::un2));
    std::memcpy(member, &size, sizeof(size));
}

void CDlgTemplate::SetFontStyle(int style)
{
    const CTemplateMembers members = WalkHeader(m_data);
    const WORD weight = (style & FontStyle::BOLD) ? FW_BOLD : FW_NORMAL;
    BYTE* weightMember = const_cast<BYTE*>(members.Member(D_DLGTEMPLATEEX::IDX_weight, DynamicMemberType::un2));
    std::memcpy(weightMember, &weight, sizeof(weight));
    BYTE* italic = const_cast<BYTE*>(members.Member(D_DLGTEMPLATEEX::IDX_italic, DynamicMemberType::un1));
    *italic = (style & FontStyle::ITALIC) ? 1 : 0;
}

// The pointer leads into the buffer and is good only until the template is next changed.
const wchar_t* CDlgTemplate::GetTypeface() const
{
    const CTemplateMembers members = WalkHeader(m_data);
    if (members.GetCount() != kMembersWithFont)
        return nullptr;
    return reinterpret_cast<const wchar_t*>(m_data.data() + members.GetOffset(D_DLGTEMPLATEEX::IDX_typeface));
}

WORD CDlgTemplate::GetPointSize() const
{
    return WalkHeader(m_data).ReadWord(D_DLGTEMPLATEEX::IDX_pointSize);
}

int CDlgTemplate::GetFontStyle() const
{
    const CTemplateMembers members = WalkHeader(m_data);
    int style = 0;
    // Weights between 400 and 700 also read as bold, so 600 passed back through SetFontStyle
    // becomes 700.
    if (members.ReadWord(D_DLGTEMPLATEEX::IDX_weight) > FW_NORMAL)
        style |= FontStyle::BOLD;
    if (members.ReadByte(D_DLGTEMPLATEEX::IDX_italic) != 0)
        style |= FontStyle::ITALIC;
    return style;
}

POINT CDlgTemplate::GetPos() const
{
    const RECT rect = GetRect();
    return {rect.left, rect.top};
}

SIZE CDlgTemplate::GetSize() const
{
    const RECT rect = GetRect();
    return {rect.right - rect.left, rect.bottom - rect.top};
}

RECT CDlgTemplate::GetRect() const
{
    if (!HasHeader())
        return {};
    short values[4];  // x, y, cx, cy
    std::memcpy(values, m_data.data() + kPositionOffset, sizeof(values));
    // The template stores width and height, so x 10 with cx 200 gives right 210.
    return {values[0], values[1], values[0] + values[2], values[1] + values[3]};
}

RECT CDlgTemplate::GetItemRect(DWORD id) const
{
    if (m_data.empty())
        return {};
    // Parses the whole template on each call, and a failing Parse is not caught here.
    CDialogTemplate record;
    record.Parse(m_data.data(), m_data.size());
    const std::shared_ptr<CDialogItemTemplate> item = record.FindItem(id);
    if (!item)
        return {};
    return {item->m_x, item->m_y, item->m_x + item->m_cx, item->m_y + item->m_cy};
}
