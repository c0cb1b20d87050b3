#include "settings/XmlWellFormed.h"

#include <cwchar>
#include <string_view>

namespace {

bool IsXmlSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Characters a document may hold; surrogates pass in pairs or not at all
// alike, which the parser checks if it gets that far.
bool IsXmlChar(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// A line ends at a line feed, or at a carriage return without one after it.
bool EndsLine(const std::wstring& text, size_t i)
{
    return text[i] == L'\n' || (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n'));
}

bool IsNameStart(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c >= 0x80;
}

bool IsNameChar(wchar_t c)
{
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

// One pass over the text with its line and column. Each step answers false
// once the fault is recorded; nesting is kept in a list, not on the call
// stack, so a deeply nested file cannot exhaust it.
class CScanner
{
public:
    explicit CScanner(const std::wstring& text) : m_text(text) {}

    CXmlFault Run()
    {
        if (Peek() == 0xFEFF)
            Advance(1);
        if (SkipMisc(true) && Element())
            SkipMisc(false);
        return m_fault;
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    wchar_t Peek() const { return AtEnd() ? L'\0' : m_text[m_pos]; }
    bool StartsWith(const wchar_t* prefix) const { return m_text.compare(m_pos, wcslen(prefix), prefix) == 0; }

    void Advance(size_t count)
    {
        for (; count > 0 && !AtEnd(); --count, ++m_pos) {
            const bool lineEnd = EndsLine(m_text, m_pos);
            m_line += lineEnd ? 1 : 0;
            m_column = lineEnd ? 1 : m_column + 1;
        }
    }

    bool Fail(CXmlFault::Kind kind)
    {
        if (m_fault.kind == CXmlFault::kNone)
            m_fault = {kind, m_line, m_column};
        return false;
    }
    // A construct the text ends inside of.
    bool Fault() { return Fail(AtEnd() ? CXmlFault::kUnexpectedEnd : CXmlFault::kNotWellFormed); }

    void SkipSpace()
    {
        while (!AtEnd() && IsXmlSpace(Peek()))
            Advance(1);
    }

    // Up to and past the closing mark; every character on the way must be
    // one a document may hold.
    bool SkipPast(const wchar_t* close)
    {
        while (!StartsWith(close)) {
            if (AtEnd() || !IsXmlChar(Peek()))
                return Fault();
            Advance(1);
        }
        Advance(wcslen(close));
        return true;
    }

    bool Name(std::wstring_view* name)
    {
        const size_t begin = m_pos;
        if (!IsNameStart(Peek()))
            return Fault();
        while (!AtEnd() && IsNameChar(Peek()))
            Advance(1);
        if (name)
            *name = std::wstring_view(m_text).substr(begin, m_pos - begin);
        return true;
    }

    // Comments and processing instructions, and white space, before the root
    // element (which must come) or after it (where the text must end).
    bool SkipMisc(bool beforeRoot)
    {
        for (;;) {
            SkipSpace();
            if (AtEnd())
                return beforeRoot ? Fail(CXmlFault::kUnexpectedEnd) : true;
            if (StartsWith(L"<?")) {
                if (!SkipPast(L"?>"))
                    return false;
            } else if (StartsWith(L"<!--")) {
                if (!SkipPast(L"-->"))
                    return false;
            } else if (beforeRoot && StartsWith(L"<!DOCTYPE")) {
                return Fail(CXmlFault::kDocumentType);
            } else if (beforeRoot && Peek() == L'<') {
                return true;
            } else {
                return Fail(CXmlFault::kNotWellFormed);
            }
        }
    }

    // "&lt;" and the four other predefined names, or a character number; a
    // fault is where the reference starts.
    bool Reference()
    {
        const CXmlFault start{CXmlFault::kNotWellFormed, m_line, m_column};
        if (!ReferenceBody() && m_fault.kind == CXmlFault::kNotWellFormed)
            m_fault = start;
        return m_fault.kind == CXmlFault::kNone;
    }

    bool ReferenceBody()
    {
        Advance(1);
        std::wstring_view name;
        if (Peek() == L'#') {
            if (!CharNumber())
                return false;
        } else if (!Name(&name)) {
            return false;
        } else if (name != L"lt" && name != L"gt" && name != L"amp" && name != L"apos" && name != L"quot") {
            return Fail(CXmlFault::kNotWellFormed);
        }
        if (Peek() != L';')
            return Fault();
        Advance(1);
        return true;
    }

    // "#" and decimal digits, or "#x" and hexadecimal ones, naming a
    // character a document may hold.
    bool CharNumber()
    {
        Advance(1);
        const bool hex = Peek() == L'x';
        Advance(hex ? 1 : 0);
        const size_t begin = m_pos;
        while (!AtEnd() && (hex ? iswxdigit(Peek()) : iswdigit(Peek())) && m_pos - begin < 8)
            Advance(1);
        const unsigned long code = begin == m_pos ? 0 : std::wcstoul(m_text.c_str() + begin, nullptr, hex ? 16 : 10);
        if (code == 0 || code > 0x10FFFF || (code < 0x10000 && !IsXmlChar(static_cast<wchar_t>(code))))
            return Fault();
        return true;
    }

    bool AttributeValue()
    {
        const wchar_t quote = Peek();
        if (quote != L'"' && quote != L'\'')
            return Fault();
        Advance(1);
        while (Peek() != quote) {
            if (AtEnd() || Peek() == L'<' || !IsXmlChar(Peek()))
                return Fault();
            if (Peek() != L'&')
                Advance(1);
            else if (!Reference())
                return false;
        }
        Advance(1);
        return true;
    }

    // After the name of a start tag: attributes up to ">" (the element is
    // then open) or "/>".
    bool Attributes(bool& open)
    {
        for (;;) {
            const size_t before = m_pos;
            SkipSpace();
            if (StartsWith(L"/>") || Peek() == L'>') {
                open = Peek() == L'>';
                Advance(open ? 1 : 2);
                return true;
            }
            if (before == m_pos || !Name(nullptr))
                return Fault();
            SkipSpace();
            if (Peek() != L'=')
                return Fault();
            Advance(1);
            SkipSpace();
            if (!AttributeValue())
                return false;
        }
    }

    bool StartTag()
    {
        Advance(1);
        std::wstring_view name;
        bool open = false;
        if (!Name(&name) || !Attributes(open))
            return false;
        if (open)
            m_open.push_back(name);
        return true;
    }

    bool EndTag()
    {
        Advance(2);
        const long line = m_line;
        const long column = m_column;
        std::wstring_view name;
        if (!Name(&name))
            return false;
        if (name != m_open.back()) {
            m_fault = {CXmlFault::kNotWellFormed, line, column};
            return false;
        }
        SkipSpace();
        if (Peek() != L'>')
            return Fault();
        Advance(1);
        m_open.pop_back();
        return true;
    }

    bool Markup()
    {
        if (StartsWith(L"</"))
            return EndTag();
        if (StartsWith(L"<!--"))
            return SkipPast(L"-->");
        if (StartsWith(L"<![CDATA["))
            return SkipPast(L"]]>");
        if (StartsWith(L"<?"))
            return SkipPast(L"?>");
        if (StartsWith(L"<!"))
            return Fail(CXmlFault::kNotWellFormed);
        return StartTag();
    }

    // The root element with everything inside it.
    bool Element()
    {
        if (!StartTag())
            return false;
        while (!m_open.empty()) {
            const wchar_t c = Peek();
            if (AtEnd() || !IsXmlChar(c) || StartsWith(L"]]>"))
                return Fault();
            if (c == L'<' || c == L'&') {
                if (!(c == L'<' ? Markup() : Reference()))
                    return false;
            } else {
                Advance(1);
            }
        }
        return true;
    }

    const std::wstring& m_text;
    size_t m_pos = 0;
    long m_line = 1;
    long m_column = 1;
    // The names of the open elements, in the text.
    std::vector<std::wstring_view> m_open;
    CXmlFault m_fault;
};

// The bytes of a UTF-8 sequence from its lead byte; 0 for a byte that
// cannot lead one.
size_t SequenceLength(BYTE lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    return (lead >> 3) == 0x1E ? 4 : 0;
}

// The text up to the first byte that is not UTF-8; false when there is one.
bool DecodeUtf8(const std::vector<BYTE>& bytes, std::wstring& text)
{
    size_t i = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    text.reserve(bytes.size());
    while (i < bytes.size()) {
        const BYTE lead = bytes[i];
        const size_t length = SequenceLength(lead);
        if (length == 0 || i + length > bytes.size())
            return false;
        UINT32 code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code >= 0x10000) {
            text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<wchar_t>(code);
        }
        i += length;
    }
    return true;
}

std::wstring DecodeUtf16(const std::vector<BYTE>& bytes, bool bigEndian)
{
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1] : (bytes[i + 1] << 8) | bytes[i]);
    return text;
}

// Where the text ends, as the scanner counts lines.
CXmlFault FaultAtEnd(const std::wstring& text)
{
    CXmlFault fault{CXmlFault::kNotWellFormed, 1, 1};
    for (size_t i = 0; i < text.size(); ++i) {
        const bool lineEnd = EndsLine(text, i);
        fault.line += lineEnd ? 1 : 0;
        fault.column = lineEnd ? 1 : fault.column + 1;
    }
    return fault;
}

}  // namespace

CXmlFault FindXmlFault(const std::wstring& text)
{
    return CScanner(text).Run();
}

CXmlFault FindXmlFault(const std::vector<BYTE>& bytes)
{
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return FindXmlFault(DecodeUtf16(bytes, bytes[0] == 0xFE));
    std::wstring text;
    const bool decoded = DecodeUtf8(bytes, text);
    const CXmlFault fault = FindXmlFault(text);
    // A fault in the text before the bad byte comes first; running out of
    // text there means the bad byte is the fault.
    if (decoded || (fault.kind != CXmlFault::kNone && fault.kind != CXmlFault::kUnexpectedEnd))
        return fault;
    return FaultAtEnd(text);
}
