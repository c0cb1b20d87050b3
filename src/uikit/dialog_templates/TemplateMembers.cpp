/*
 * Sizes, reads and writes the variable-length members of dialog templates. A layout table gives
 * the kind of each member; CTemplateMembers walks a template with it, asks GetTemplateMemberSize
 * for the sizes and stores the offsets. The read methods then use those offsets to copy values
 * out, so the source bytes must outlive the walker. CTemplateWriter does the reverse and keeps
 * only a running position, so its caller has to write members in layout order and align where the
 * format wants it.
 */
#include "uikit/dialog_templates/TemplateMembers.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"

#include <cstring>

namespace {

using K = DynamicMemberType;

// Entries stand in the order of the IDX_ enum of D_DLGTEMPLATEEX, so an enum value is also the
// index of its member in a walk.
constexpr K kDlgTemplateExKinds[] = {K::un2, K::un2, K::un4, K::un4, K::un4, K::un2, K::n2, K::n2, K::n2,
                                     K::n2, K::wsz_or_w, K::wsz_or_w, K::wsz, K::un2, K::un2, K::un1,
                                     K::un1, K::wsz};
constexpr K kDlgTemplateKinds[] = {K::un4, K::un4, K::un2, K::n2, K::n2, K::n2, K::n2, K::wsz_or_w,
                                   K::wsz_or_w, K::wsz, K::un2, K::wsz};
constexpr K kDlgItemTemplateExKinds[] = {K::un4, K::un4, K::un4, K::n2, K::n2, K::n2, K::n2, K::un4,
                                         K::wsz_or_w, K::wsz_or_w, K::un2_data};
constexpr K kDlgItemTemplateKinds[] = {K::un4, K::un4, K::n2, K::n2, K::n2, K::n2, K::un2, K::wsz_or_w,
                                       K::wsz_or_w, K::un2_data};

template <size_t N>
constexpr int CountOf(const K (&)[N])
{
    return static_cast<int>(N);
}

template <class T>
T Load(const BYTE* bytes)
{
    // A member follows the previous one without padding, so its address may not suit T; memcpy
    // copies it whatever the alignment.
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// A count member whose value includes itself; 0 stands for the count alone.
template <class T>
size_t CountedSize(const BYTE* member, size_t limit)
{
    if (limit < sizeof(T))
        return SIZE_MAX;
    const size_t count = Load<T>(member);
    // A stored WORD of 6 means 6 bytes in all, its own 2 included.
    return count == 0 ? sizeof(T) : count;
}

template <class TChar>
size_t TerminatedSize(const BYTE* member, size_t limit)
{
    // Steps one whole character at a time and stops before one that would cross limit. The
    // terminator is part of the size, so a wide "ab" takes 6 bytes.
    for (size_t at = 0; at + sizeof(TChar) <= limit; at += sizeof(TChar)) {
        if (Load<TChar>(member + at) == 0)
            return at + sizeof(TChar);
    }
    return SIZE_MAX;
}

size_t FixedSize(K kind)
{
    switch (kind) {
    case K::n1:
    case K::un1:
        return 1;
    case K::n2:
    case K::un2:
        return 2;
    case K::n4:
    case K::un4:
        return 4;
    case K::n8:
    case K::un8:
        return 8;
    default:
        return 0;
    }
}

}  // namespace

const CTemplateLayout kDlgTemplateExLayout{L"D_DLGTEMPLATEEX", kDlgTemplateExKinds, CountOf(kDlgTemplateExKinds)};
const CTemplateLayout kDlgTemplateLayout{L"D_DLGTEMPLATE", kDlgTemplateKinds, CountOf(kDlgTemplateKinds)};
const CTemplateLayout kDlgItemTemplateExLayout{L"D_DLGITEMTEMPLATEEX", kDlgItemTemplateExKinds,
                                               CountOf(kDlgItemTemplateExKinds)};
const CTemplateLayout kDlgItemTemplateLayout{L"D_DLGITEMTEMPLATE", kDlgItemTemplateKinds,
                                             CountOf(kDlgItemTemplateKinds)};

size_t GetTemplateMemberSize(DynamicMemberType kind, const BYTE* member, size_t limit)
{
    // Zero from FixedSize means that the size depends on the bytes, so the kind goes on to the
    // switch.
    if (const size_t fixed = FixedSize(kind))
        return fixed <= limit ? fixed : SIZE_MAX;
    switch (kind) {
    case K::un1_data:
        return CountedSize<BYTE>(member, limit);
    case K::un2_data:
        return CountedSize<WORD>(member, limit);
    case K::un4_data:
        return CountedSize<DWORD>(member, limit);
    case K::sz:
        return TerminatedSize<char>(member, limit);
    case K::wsz:
        return TerminatedSize<wchar_t>(member, limit);
    case K::wsz_or_w:
        // 0xFFFF marks an ordinal: this WORD and the next make 4 bytes. Anything else, an empty
        // string included, is measured up to its terminator.
        if (limit >= 2 && Load<WORD>(member) == 0xFFFF)
            return limit >= 4 ? 4 : SIZE_MAX;
        return TerminatedSize<wchar_t>(member, limit);
    default:
        ThrowUnknownValue(L"DynamicMemberType", IntToWString(static_cast<int>(kind)));
    }
}

// Each size fixes where the next member starts, so one that does not fit ends the walk; the
// offsets before it stay usable. Sizes 2, 2 and 4 give offsets 0, 2, 4 and 8. count must not
// exceed layout.count, as kinds is indexed without a check.
CTemplateMembers::CTemplateMembers(const CTemplateLayout& layout, const BYTE* start, int count, size_t limit)
    : m_layout(layout), m_start(start)
{
    m_offsets.push_back(0);
    for (int i = 0; i < count; ++i) {
        const size_t at = m_offsets.back();
        const size_t size = GetTemplateMemberSize(layout.kinds[i], start + at, limit - at);
        // A counted member can report more bytes than remain, so its size is compared with the
        // rest here.
        if (size == SIZE_MAX || size > limit - at) {
            m_complete = false;
            return;
        }
        m_offsets.push_back(at + size);
    }
}

// index may equal GetCount(), which gives the end of the last walked member. Span refuses that
// index because it needs the offset after it.
size_t CTemplateMembers::GetOffset(int index) const
{
    if (index < 0 || index > GetCount())
        ThrowIndex(index);
    return m_offsets[index];
}

void CTemplateMembers::CheckComplete() const
{
    if (!m_complete)
        ThrowBufferOverrun(m_layout.name);
}

size_t CTemplateMembers::Span(int index) const
{
    if (index < 0 || index >= GetCount())
        ThrowIndex(index);
    return m_offsets[index + 1] - m_offsets[index];
}

void CTemplateMembers::ThrowIndex(int index) const
{
    ThrowUnknownValue(m_layout.name, IntToWString(index));
}

const BYTE* CTemplateMembers::Member(int index, DynamicMemberType kind) const
{
    const size_t span = Span(index);
    const size_t fixed = FixedSize(kind);
    // Catches a read of the wrong width, such as ReadDword on a 2-byte member, but not a wrong
    // kind of the same size: n2 and un2 both pass. Kinds without a fixed size are accepted for any
    // span.
    if (fixed != 0 && fixed != span)
        ThrowIndex(index);
    return m_start + m_offsets[index];
}

BYTE CTemplateMembers::ReadByte(int index) const
{
    return *Member(index, K::un1);
}

WORD CTemplateMembers::ReadWord(int index) const
{
    return Load<WORD>(Member(index, K::un2));
}

DWORD CTemplateMembers::ReadDword(int index) const
{
    return Load<DWORD>(Member(index, K::un4));
}

short CTemplateMembers::ReadShort(int index) const
{
    return Load<short>(Member(index, K::n2));
}

CNameOrOrdinal CTemplateMembers::ReadNameOrOrdinal(int index) const
{
    CNameOrOrdinal value;
    const size_t span = Span(index);
    // Two bytes hold just a terminator, so the result is ordinal 0 with an empty name. From 4
    // bytes on, both WORDs can be read.
    if (span < 4)
        return value;
    const BYTE* member = m_start + m_offsets[index];
    if (Load<WORD>(member) == 0xFFFF)
        value.ordinal = Load<WORD>(member + 2);
    else
        value.name = ReadString(index);
    return value;
}

std::wstring CTemplateMembers::ReadString(int index) const
{
    const size_t span = Span(index);
    if (span < 2)
        return {};
    // A span of 6 bytes holds two characters and the terminator, which is dropped because
    // std::wstring keeps its own.
    std::wstring text(span / 2 - 1, L'\0');
    std::memcpy(text.data(), m_start + m_offsets[index], text.size() * 2);
    return text;
}

std::vector<BYTE> CTemplateMembers::ReadData(int index) const
{
    const size_t span = Span(index);
    // The leading WORD is the count itself, so 2 bytes or fewer leave no data after it.
    if (span <= 2)
        return {};
    const BYTE* member = m_start + m_offsets[index];
    return std::vector<BYTE>(member + 2, member + span);
}

void CTemplateWriter::AlignDword()
{
    // Aligns the position within the output, not its address: 6 becomes 8. The :: picks the free
    // function over this method.
    m_pos = ::AlignDword(m_pos);
}

void CTemplateWriter::Put(const void* bytes, size_t count)
{
    // A measuring writer does not touch m_out but advances just the same, so a first pass gives
    // the size needed for a second one that writes.
    if (!m_measure)
        std::memcpy(m_out + m_pos, bytes, count);
    m_pos += count;
}

void CTemplateWriter::NameOrOrdinal(const CNameOrOrdinal& value)
{
    // Ordinal 0 stands for no ordinal, so the name is written; an empty name becomes a lone zero
    // WORD.
    if (value.ordinal == 0) {
        String(value.name);
        return;
    }
    Word(0xFFFF);
    Word(value.ordinal);
}

void CTemplateWriter::String(const std::wstring& text)
{
    Put(text.c_str(), (text.size() + 1) * 2);
}

void CTemplateWriter::Data(const std::vector<BYTE>& data)
{
    if (data.empty()) {
        Word(0);
        return;
    }
    if (data.size() > 0xFFFF - 2)
        ThrowCastError(L"size_t", L"un_Len", ULongLongToWString(data.size()));
    // Three data bytes are stored as the WORD 5 followed by the bytes, which ReadData turns back
    // into three.
    Word(static_cast<WORD>(data.size() + 2));
    Put(data.data(), data.size());
}
