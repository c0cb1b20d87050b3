/*
 * Reads Win32 dialog templates, in the plain and the extended layout, into one object model and
 * writes them back, compares them or prints them as text. Parse picks the layout from the first
 * four bytes, walks the header and then hands the offset of its end to ParseItems, which reads the
 * items one after another. Write picks the layout from m_signature instead, so the value Parse
 * stored there decides the output format. Malformed input and values that do not fit are reported
 * by throwing. Header fields are stored before the items are read, so a throw among the items
 * leaves the object partly replaced.
 */
#include "uikit/dialog_templates/DialogTemplate.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"

#include <cstring>
#include <iomanip>

namespace {

// These counts include the font members at the header's end: 5 in the extended layout and 2 in the
// plain one.
constexpr int kExHeaderMembers = 18;
constexpr int kPlainHeaderMembers = 12;
constexpr int kExItemMembers = 11;
constexpr int kPlainItemMembers = 10;
// Two words, three dwords and five words: 4 + 12 + 10 = 26 bytes.
constexpr size_t kExFixedSize = 26;  // dlgVer to cy
// Two dwords and five words: 8 + 10 = 18 bytes.
constexpr size_t kPlainFixedSize = 18;  // style to cy
// The style follows dlgVer, signature, helpID and exStyle: 2 + 2 + 4 + 4 = 12.
constexpr size_t kExStyleOffset = 12;

// An extended template begins with the bytes 01 00 FF FF, where a plain one has its style. Fewer
// than 4 bytes count as plain, and the plain reader then rejects them as too short.
bool StartsExtended(const BYTE* data, size_t size)
{
    if (size < 4)
        return false;
    WORD words[2];
    // Copied rather than read through a cast, because the buffer need not be aligned.
    std::memcpy(words, data, sizeof(words));
    return words[0] == 1 && words[1] == 0xFFFF;
}

DWORD StyleAt(const BYTE* data, size_t offset)
{
    DWORD style;
    std::memcpy(&style, data + offset, sizeof(style));
    return style;
}

// The header with its font members, which every reader needs:
// IDS_UNKNOWN_VALUE with the layout and the index of the first font member
// when they are absent.
CTemplateMembers WalkFontHeader(const CTemplateLayout& layout, const BYTE* data, size_t size, size_t fixedSize,
                                size_t styleOffset, int fullCount, int firstFontMember)
{
    // Must come first: the style is read at a fixed offset with no check of its own.
    if (size < fixedSize)
        ThrowBufferOverrun(layout.name);
    // A template without DS_SETFONT cannot be parsed, although Write can produce one.
    if (!HasStyleBits(StyleAt(data, styleOffset), DS_SETFONT))
        ThrowUnknownValue(layout.name, IntToWString(firstFontMember));
    CTemplateMembers members(layout, data, fullCount, size);
    members.CheckComplete();
    return members;
}

BYTE ScreenCharset()
{
    // The plain layout stores no character set, so the screen's is used. The same bytes can
    // therefore parse to a different m_charset on another system, and the two results then compare
    // unequal.
    const HDC screen = ::GetDC(nullptr);
    const int charset = screen ? ::GetTextCharset(screen) : DEFAULT_CHARSET;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return static_cast<BYTE>(charset);
}

std::wstring Indent(int level)
{
    return std::wstring(static_cast<size_t>(level) * 4, L' ');
}

void WriteLabel(std::wostream& out, int indent, const std::wstring& label)
{
    out << Indent(indent);
    if (!label.empty())
        out << label << L' ';
}

void WriteHex(std::wostream& out, DWORD value)
{
    // Goes back to decimal, as the numbers printed next rely on it.
    out << std::hex << value << std::dec;
}

}  // namespace

bool operator==(const CNameOrOrdinal& a, const CNameOrOrdinal& b)
{
    return a.ordinal == b.ordinal && a.name == b.name;
}

bool CDialogItemTemplate::operator==(const CDialogItemTemplate& o) const
{
    return m_helpID == o.m_helpID && m_exStyle == o.m_exStyle && m_style == o.m_style && m_x == o.m_x
           && m_y == o.m_y && m_cx == o.m_cx && m_cy == o.m_cy && m_id == o.m_id && m_class == o.m_class
           && m_title == o.m_title && m_data == o.m_data;
}

// Compares the items themselves, not the pointers, and their order counts: the same items in
// another order are unequal.
bool AreEqualItems(const CDialogItemTemplates& a, const CDialogItemTemplates& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (*a[i] != *b[i])
            return false;
    }
    return true;
}

void CDialogItemTemplate::WriteText(std::wostream& out, int indent, const std::wstring& label) const
{
    WriteLabel(out, indent, label);
    out << L" help:" << m_helpID << L" style: ";
    WriteHex(out, m_style);
    out << L", ";
    WriteHex(out, m_exStyle);
    // Only the length of the extra data is printed, so items that differ in its content alone look
    // the same here.
    out << L" loc: (" << m_x << L", " << m_y << L") [" << m_cx << L", " << m_cy << L"]" << L" id: " << m_id
        << L" cls: " << m_class.ordinal << L", " << m_class.name << L" title: " << m_title.ordinal << L", "
        << m_title.name << L" data: " << m_data.size();
}

bool CDialogTemplate::operator==(const CDialogTemplate& o) const
{
    return m_dlgVer == o.m_dlgVer && m_signature == o.m_signature && m_helpID == o.m_helpID
           && m_exStyle == o.m_exStyle && m_style == o.m_style && m_cDlgItems == o.m_cDlgItems && m_x == o.m_x
           && m_y == o.m_y && m_cx == o.m_cx && m_cy == o.m_cy && m_menu == o.m_menu && m_class == o.m_class
           && m_title == o.m_title && m_pointSize == o.m_pointSize && m_weight == o.m_weight
           && m_italic == o.m_italic && m_charset == o.m_charset && m_typeface == o.m_typeface
           && AreEqualItems(m_items, o.m_items);
}

// The first match in template order wins. Ids may repeat, as labels often share one, and later
// items with the same id are not reachable this way.
std::shared_ptr<CDialogItemTemplate> CDialogTemplate::FindItem(DWORD id) const
{
    for (const auto& item : m_items) {
        if (item->m_id == id)
            return item;
    }
    return nullptr;
}

void CDialogTemplate::Parse(const void* data, size_t size)
{
    if (StartsExtended(static_cast<const BYTE*>(data), size))
        ParseDlgTemplateEx(data, size);
    else
        ParseDlgTemplate(data, size);
}

// Reads m_cDlgItems items, so the caller must have set that from the header. The offset counts
// from the start of the template, and so does the alignment. The callback copies the members,
// since the two layouts order and size them differently.
template <class TReadItem>
void CDialogTemplate::ParseItems(const BYTE* start, size_t size, size_t position, const CTemplateLayout& layout,
                                 int count, TReadItem readItem)
{
    m_items.clear();
    for (WORD i = 0; i < m_cDlgItems; ++i) {
        // Each item starts on a multiple of 4: after one that ends at 61 the next begins at 64.
        position = AlignDword(position);
        // Aligning can step past the end of the buffer, and size - position would then wrap round
        // to a huge length.
        if (position > size)
            ThrowBufferOverrun(layout.name);
        const CTemplateMembers members(layout, start + position, count, size - position);
        members.CheckComplete();
        auto item = std::make_shared<CDialogItemTemplate>();
        readItem(members, *item);
        m_items.push_back(item);
        // GetEnd counts from the item's own start, so it is added to the offset, not assigned.
        position += members.GetEnd();
    }
}

// Both headers hold these seven members in the same order, so the index of the first is enough. It
// relies on the indexes being consecutive in both layouts.
void CDialogTemplate::ReadFrame(const CTemplateMembers& h, int x)
{
    m_x = h.ReadShort(x);
    m_y = h.ReadShort(x + 1);
    m_cx = h.ReadShort(x + 2);
    m_cy = h.ReadShort(x + 3);
    m_menu = h.ReadNameOrOrdinal(x + 4);
    m_class = h.ReadNameOrOrdinal(x + 5);
    m_title = h.ReadString(x + 6);
}

void CDialogTemplate::ParseDlgTemplateEx(const void* data, size_t size)
{
    namespace D = D_DLGTEMPLATEEX;
    const auto* start = static_cast<const BYTE*>(data);
    const CTemplateMembers h = WalkFontHeader(kDlgTemplateExLayout, start, size, kExFixedSize, kExStyleOffset, kExHeaderMembers,
                                              D::IDX_pointSize);
    m_dlgVer = h.ReadWord(D::IDX_dlgVer);
    m_signature = h.ReadWord(D::IDX_signature);
    m_helpID = h.ReadDword(D::IDX_helpID);
    m_exStyle = h.ReadDword(D::IDX_exStyle);
    m_style = h.ReadDword(D::IDX_style);
    m_cDlgItems = h.ReadWord(D::IDX_cDlgItems);
    ReadFrame(h, D::IDX_x);
    m_pointSize = h.ReadWord(D::IDX_pointSize);
    m_weight = h.ReadWord(D::IDX_weight);
    m_italic = h.ReadByte(D::IDX_italic);
    m_charset = h.ReadByte(D::IDX_charset);
    m_typeface = h.ReadString(D::IDX_typeface);
    // The items begin after the typeface, the last header member, whose length varies; hence the
    // walked end and not a fixed size.
    ParseItems(start, size, h.GetEnd(), kDlgItemTemplateExLayout, kExItemMembers,
               [](const CTemplateMembers& m, CDialogItemTemplate& item) {
                   namespace I = D_DLGITEMTEMPLATEEX;
                   item.m_helpID = m.ReadDword(I::IDX_helpID);
                   item.m_exStyle = m.ReadDword(I::IDX_exStyle);
                   item.m_style = m.ReadDword(I::IDX_style);
                   item.m_x = m.ReadShort(I::IDX_x);
                   item.m_y = m.ReadShort(I::IDX_y);
                   item.m_cx = m.ReadShort(I::IDX_cx);
                   item.m_cy = m.ReadShort(I::IDX_cy);
                   item.m_id = m.ReadDword(I::IDX_id);
                   item.m_class = m.ReadNameOrOrdinal(I::IDX_windowClass);
                   item.m_title = m.ReadNameOrOrdinal(I::IDX_title);
                   item.m_data = m.ReadData(I::IDX_extraData);
               });
}

void CDialogTemplate::ParseDlgTemplate(const void* data, size_t size)
{
    namespace D = D_DLGTEMPLATE;
    const auto* start = static_cast<const BYTE*>(data);
    const CTemplateMembers h = WalkFontHeader(kDlgTemplateLayout, start, size, kPlainFixedSize, 0, kPlainHeaderMembers,
                                              D::IDX_pointSize);
    // Zeroing the signature makes Write choose the plain layout, even if this object held an
    // extended template before.
    m_dlgVer = 0;
    m_signature = 0;
    m_helpID = 0;
    m_style = h.ReadDword(D::IDX_style);
    m_exStyle = h.ReadDword(D::IDX_dwExtendedStyle);
    m_cDlgItems = h.ReadWord(D::IDX_cdit);
    ReadFrame(h, D::IDX_x);
    m_pointSize = h.ReadWord(D::IDX_pointSize);
    // The plain header has no weight or italic member; fixed values replace whatever an earlier
    // parse left.
    m_weight = FW_NORMAL;
    m_italic = 0;
    m_charset = ScreenCharset();
    m_typeface = h.ReadString(D::IDX_typeface);
    ParseItems(start, size, h.GetEnd(), kDlgItemTemplateLayout, kPlainItemMembers,
               [](const CTemplateMembers& m, CDialogItemTemplate& item) {
                   namespace I = D_DLGITEMTEMPLATE;
                   item.m_helpID = 0;
                   // Style comes before extended style here, the reverse of the extended layout.
                   item.m_style = m.ReadDword(I::IDX_style);
                   item.m_exStyle = m.ReadDword(I::IDX_dwExtendedStyle);
                   item.m_x = m.ReadShort(I::IDX_x);
                   item.m_y = m.ReadShort(I::IDX_y);
                   item.m_cx = m.ReadShort(I::IDX_cx);
                   item.m_cy = m.ReadShort(I::IDX_cy);
                   // Only 16 bits wide: a control with id -1 is found as 0xFFFF here but as
                   // 0xFFFFFFFF in an extended template.
                   item.m_id = m.ReadWord(I::IDX_id);
                   item.m_class = m.ReadNameOrOrdinal(I::IDX_windowClass);
                   item.m_title = m.ReadNameOrOrdinal(I::IDX_title);
                   item.m_data = m.ReadData(I::IDX_extraData);
               });
}

void CDialogTemplate::WriteFrame(CTemplateWriter& w) const
{
    // The item count directly precedes x in both layouts, so it is written here, although
    // ReadFrame leaves it to its callers.
    w.Word(m_cDlgItems);
    w.Short(m_x);
    w.Short(m_y);
    w.Short(m_cx);
    w.Short(m_cy);
    w.NameOrOrdinal(m_menu);
    w.NameOrOrdinal(m_class);
    w.String(m_title);
}

void CDialogTemplate::WriteHeaderEx(CTemplateWriter& w) const
{
    w.Word(1);
    w.Word(0xFFFF);
    w.Dword(m_helpID);
    w.Dword(m_exStyle);
    w.Dword(m_style);
    WriteFrame(w);
    // The font members exist only with DS_SETFONT; writing them without it would make a reader
    // take them for the first item.
    if (!HasStyleBits(m_style, DS_SETFONT))
        return;
    w.Word(m_pointSize);
    w.Word(m_weight);
    w.Byte(m_italic);
    w.Byte(m_charset);
    w.String(m_typeface);
}

// Help id, weight, italic and character set have no place in this layout and are not written.
void CDialogTemplate::WriteHeader(CTemplateWriter& w) const
{
    w.Dword(m_style);
    w.Dword(m_exStyle);
    WriteFrame(w);
    if (!HasStyleBits(m_style, DS_SETFONT))
        return;
    w.Word(m_pointSize);
    w.String(m_typeface);
}

// Returns the length of the template. A measuring call goes through the same steps and checks as a
// writing one, so it throws for the same templates. Items beyond m_cDlgItems are not written,
// though comparison and WriteText include them.
size_t CDialogTemplate::Write(void* out, bool measureOnly) const
{
    const bool extended = m_signature == 0xFFFF;
    if (extended && m_dlgVer != 1)
        ThrowInternalError(L"Unknown DLGTEMPLATEEX::dlgVer");
    // Else the items past the list's end would be read from nowhere.
    if (m_items.size() < m_cDlgItems)
        ThrowInternalError(L"CDialogTemplate::Write fewer items than cDlgItems");
    CTemplateWriter w(static_cast<BYTE*>(out), measureOnly);
    if (extended)
        WriteHeaderEx(w);
    else
        WriteHeader(w);
    for (WORD i = 0; i < m_cDlgItems; ++i) {
        const CDialogItemTemplate& item = *m_items[i];
        // Padding goes before each item, so none follows the last one and the returned length ends
        // with its data.
        w.AlignDword();
        if (extended) {
            w.Dword(item.m_helpID);
            w.Dword(item.m_exStyle);
            w.Dword(item.m_style);
        } else {
            w.Dword(item.m_style);
            w.Dword(item.m_exStyle);
        }
        w.Short(item.m_x);
        w.Short(item.m_y);
        w.Short(item.m_cx);
        w.Short(item.m_cy);
        if (extended) {
            w.Dword(item.m_id);
        } else {
            // An id such as 70000 throws instead of being cut to 4464, which could match another
            // control. By then the header and the earlier items have already gone to the writer.
            if (item.m_id > 0xFFFF)
                ThrowCastError(L"DWORD", L"WORD", UIntToWString(item.m_id));
            w.Word(static_cast<WORD>(item.m_id));
        }
        w.NameOrOrdinal(item.m_class);
        w.NameOrOrdinal(item.m_title);
        w.Data(item.m_data);
    }
    return w.GetPosition();
}

void CDialogTemplate::WriteText(std::wostream& out, int indent, const std::wstring& label) const
{
    WriteLabel(out, indent, label);
    out << L"[" << m_dlgVer << L", ";
    WriteHex(out, m_signature);
    out << L"]" << L" help:" << m_helpID << L" style: ";
    WriteHex(out, m_style);
    out << L", ";
    WriteHex(out, m_exStyle);
    out << L" items: " << m_cDlgItems << L" loc: (" << m_x << L", " << m_y << L") [" << m_cx << L", " << m_cy
        << L"]" << L" menu: " << m_menu.ordinal << L", " << m_menu.name << L" cls: " << m_class.ordinal << L", "
        << m_class.name << L" title: " << m_title << L" size: " << m_pointSize << L" w: " << m_weight << L" i: "
        << int(m_italic) << L" cs: " << int(m_charset) << L" face: " << m_typeface << L"\n";
    out << Indent(indent) << L"{\n";
    for (const auto& item : m_items) {
        // Items are indented one level, 4 spaces, deeper than the braces and carry no label.
        item->WriteText(out, indent + 1, {});
        out << L"\n";
    }
    // No line break follows the closing brace; adding one is left to the caller.
    out << Indent(indent) << L"}";
}
