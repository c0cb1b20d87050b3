/*
 * Converts settings between typed values and the text of XML elements, in both directions. The
 * writers format a value and pass the text to AppendTextElement; the readers fetch text with
 * ReadXmlText and parse it, mostly through ReadParsed, which turns a failed parse into a message
 * with the element's path. Sizes, rectangles, margins and points are an element with one child per
 * member, nested by AppendCompound and ReadCompound. Writers and readers come in pairs, so a
 * change to a text format or a member name has to be made on both sides.
 */
#include "settings/XmlValues.h"

#include "settings/Margin.h"
#include "settings/ValueText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Message ids for values that do not parse, one for each value type. ReadXmlBool passes its id to
// SetHr; the others reach err through SetXmlValueError.
constexpr UINT kErrBool = 54134;
constexpr UINT kErrInt = 54146;
constexpr UINT kErrLong = 54147;
constexpr UINT kErrSizeT = 54148;
constexpr UINT kErrColor = 54150;
constexpr UINT kErrDword = 54151;
constexpr UINT kErrWord = 54152;
constexpr UINT kErrByte = 54153;
constexpr UINT kErrVersion = 54154;

// Fills the text from its last digit backwards, taking four bits at a time, so unused places on
// the left keep their zeros: 0x1A with width 4 gives "001A". Bits above the width are dropped, so
// the width must cover the type: two digits per byte.
std::wstring HexText(DWORD value, int width)
{
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text(static_cast<size_t>(width), L'0');
    for (int i = width - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// True for the empty text as well, which is how ReadHex comes to read an empty element as 0.
bool IsHexText(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), IsHexDigit);
}

// Parses the text of a value; a text that does not parse fails with errId,
// the text and the element's path.
template <class TParse>
bool ReadParsed(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, UINT errId, TParse parse)
{
    std::wstring text;
    // A failed read returns at once, so the error ReadXmlText left in err is not replaced by the
    // parse message.
    if (!ReadXmlText(err, parent, name, text))
        return false;
    // The parser writes the caller's value itself, through its capture. It must do so only when it
    // succeeds, or a failed read would change the value.
    if (parse(text))
        return true;
    SetXmlValueError(err, errId, text, parent, name);
    return false;
}

// Hexadecimal digits, leading zeros allowed; a value wider than the field
// fails rather than losing its top digits.
template <class TValue>
bool ReadHex(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, TValue& value, UINT errId)
{
    return ReadParsed(err, parent, name, errId, [&](const std::wstring& text) {
        if (!IsHexText(text))
            return false;
        UINT64 result = 0;
        for (const wchar_t c : text) {
            // The limit is checked after every digit, not at the end, so a text of any length
            // cannot overflow the 64-bit sum: before each step it is at most the field's maximum.
            // For a BYTE, "0FF" runs 0, 15, 255 and passes, while "100" runs 1, 16, 256 and fails.
            result = result * 16 + static_cast<UINT64>(HexDigitValue(c));
            if (result > std::numeric_limits<TValue>::max())
                return false;
        }
        // Reached only when all digits fit, so the cast loses nothing and a failed parse leaves
        // the value alone.
        value = static_cast<TValue>(result);
        return true;
    });
}

// Selects the compound element and reads its members in order.
template <class TReadMembers>
bool ReadCompound(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, TReadMembers readMembers)
{
    CXmlNodePtr node;
    // The members are read only if the element was found, and they are looked up below it, not
    // below parent. The smart pointer keeps the element alive until readMembers returns.
    return SelectXmlChild(err, parent, name, node) && readMembers(static_cast<IXMLDOMNode*>(node));
}

// Zero decimal digits, matching the 0 that ReadXmlLong passes when it parses the members back.
std::wstring LongText(LONG value)
{
    return FormatFixedPoint(value, 0);
}

}  // namespace

void AppendXmlElementPath(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name)
{
    err.m_text += L"\n\n" + GetXmlNodePath(parent);
    // An empty name means that parent itself is the element whose text was read, so its path is
    // already complete.
    if (!name.empty())
        err.m_text += L"/" + name;
}

void SetXmlValueError(CSimpleErr& err, UINT id, const std::wstring& text, IXMLDOMNode* parent,
                      const std::wstring& name)
{
    // The message has to be set first, because the path is appended to the text it leaves in err.
    err.Set(id, text);
    AppendXmlElementPath(err, parent, name);
}

// ReadXmlInt must be given the same number of digits for this element, since the count is not
// stored with the value.
bool CXmlDocument::AppendInt(IXMLDOMNode* parent, const std::wstring& name, int value, int digits)
{
    return AppendTextElement(parent, name, FormatFixedPoint(value, digits));
}

bool CXmlDocument::AppendSizeT(IXMLDOMNode* parent, const std::wstring& name, UINT64 value)
{
    return AppendTextElement(parent, name, UInt64ToText(value));
}

bool CXmlDocument::AppendDouble(IXMLDOMNode* parent, const std::wstring& name, double value)
{
    return AppendTextElement(parent, name, FormatDouble(value));
}

bool CXmlDocument::AppendBool(IXMLDOMNode* parent, const std::wstring& name, bool value)
{
    return AppendTextElement(parent, name, value ? L"true" : L"false");
}

bool CXmlDocument::AppendVersion(IXMLDOMNode* parent, const std::wstring& name, DWORD version)
{
    return AppendTextElement(parent, name, FormatVersionText(version));
}

// A COLORREF holds red in its lowest byte, while the text starts with red, so the outer bytes
// change places: RGB(255, 128, 0) is 0x000080FF and is written as "FF8000". The top byte of the
// COLORREF is not written.
bool CXmlDocument::AppendColor(IXMLDOMNode* parent, const std::wstring& name, COLORREF color)
{
    const DWORD rgb = (static_cast<DWORD>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    return AppendTextElement(parent, name, HexText(rgb, 6));
}

bool CXmlDocument::AppendDword(IXMLDOMNode* parent, const std::wstring& name, DWORD value)
{
    return AppendTextElement(parent, name, HexText(value, 8));
}

bool CXmlDocument::AppendWord(IXMLDOMNode* parent, const std::wstring& name, WORD value)
{
    return AppendTextElement(parent, name, HexText(value, 4));
}

bool CXmlDocument::AppendByte(IXMLDOMNode* parent, const std::wstring& name, BYTE value)
{
    return AppendTextElement(parent, name, HexText(value, 2));
}

bool CXmlDocument::AppendCompound(IXMLDOMNode* parent, const std::wstring& name,
                                  std::initializer_list<CMember> members)
{
    // The element is filled while still detached and joins parent only in the last step, so a
    // member that fails leaves no half-written element in the document.
    CXmlNodePtr element;
    if (!CreateElement(name, element))
        return false;
    for (const CMember& member : members) {
        if (!AppendTextElement(element, member.name, member.text))
            return false;
    }
    return AppendChild(parent, element);
}

bool CXmlDocument::AppendSize(IXMLDOMNode* parent, const std::wstring& name, const SIZE& size)
{
    return AppendCompound(parent, name, {{L"cx", LongText(size.cx)}, {L"cy", LongText(size.cy)}});
}

// The child names here are the ones ReadXmlRect looks up; a renamed member would no longer be
// found in files already saved.
bool CXmlDocument::AppendRect(IXMLDOMNode* parent, const std::wstring& name, const RECT& rect)
{
    return AppendCompound(parent, name,
                          {{L"left", LongText(rect.left)},
                           {L"top", LongText(rect.top)},
                           {L"right", LongText(rect.right)},
                           {L"bottom", LongText(rect.bottom)}});
}

bool CXmlDocument::AppendMargin(IXMLDOMNode* parent, const std::wstring& name, const CMargin& margin)
{
    return AppendCompound(parent, name,
                          {{L"left", LongText(margin.left)},
                           {L"top", LongText(margin.top)},
                           {L"right", LongText(margin.right)},
                           {L"bottom", LongText(margin.bottom)},
                           {L"cx", LongText(margin.cx)},
                           {L"cy", LongText(margin.cy)}});
}

bool CXmlDocument::AppendPoint(IXMLDOMNode* parent, const std::wstring& name, double x, double y)
{
    return AppendCompound(parent, name, {{L"x", FormatDouble(x)}, {L"y", FormatDouble(y)}});
}

bool ReadXmlInt(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, int& value, int digits)
{
    return ReadParsed(err, parent, name, kErrInt,
                      [&](const std::wstring& text) { return ParseFixedPoint(value, text, digits, true); });
}

bool ReadXmlLong(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, LONG& value)
{
    return ReadParsed(err, parent, name, kErrLong,
                      [&](const std::wstring& text) { return ParseFixedPoint(value, text, 0, true); });
}

bool ReadXmlSizeT(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, UINT64& value)
{
    return ReadParsed(err, parent, name, kErrSizeT, [&](const std::wstring& text) { return ParseSizeT(value, text); });
}

// Does not use ReadParsed, because no text counts as an error here: false comes only from a failed
// ReadXmlText.
bool ReadXmlDouble(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, double& value)
{
    std::wstring text;
    if (!ReadXmlText(err, parent, name, text))
        return false;
    // "inf" and "nan" parse, but no later arithmetic survives them.
    const double parsed = ParseDouble(text);
    if (std::isfinite(parsed))
        value = parsed;
    return true;
}

// Compares the whole text and its case, so "True" and "1" fail. The check comes before the
// assignment, which could otherwise take any unknown text for false.
bool ReadXmlBool(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, bool& value)
{
    std::wstring text;
    if (!ReadXmlText(err, parent, name, text))
        return false;
    if (text != L"true" && text != L"false") {
        // The message shows the system text of E_FAIL, not the offending
        // text; the element's path tells where to look.
        err.SetHr(kErrBool, E_FAIL);
        AppendXmlElementPath(err, parent, name);
        return false;
    }
    value = text == L"true";
    return true;
}

bool ReadXmlVersion(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, DWORD& version)
{
    return ReadParsed(err, parent, name, kErrVersion,
                      [&](const std::wstring& text) { return ParseVersionText(version, text); });
}

// The number of digits picks the form, so leading zeros matter here, unlike in ReadHex: "F" and
// "0F" both give RGB(15, 15, 15), but "00F" fails. AppendColor writes only the six-digit form.
bool ReadXmlColor(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, COLORREF& color)
{
    return ReadParsed(err, parent, name, kErrColor, [&](const std::wstring& text) {
        if (text.empty() || !IsHexText(text))
            return false;
        // Joins the digits at i and i + 1, so the caller must know that both exist; the cases
        // below use it only for lengths 6 and 2. Two digits give at most 15 * 16 + 15 = 255, which
        // fits the byte.
        const auto byteAt = [&](size_t i) {
            return static_cast<BYTE>(HexDigitValue(text[i]) * 16 + HexDigitValue(text[i + 1]));
        };
        switch (text.size()) {
        case 6:
            // "FF8000" gives 255, 128 and 0 from the pairs at 0, 2 and 4.
            color = RGB(byteAt(0), byteAt(2), byteAt(4));
            return true;
        case 2:
            color = RGB(byteAt(0), byteAt(0), byteAt(0));
            return true;
        case 1: {
            // The digit is the level itself and is not doubled: "F" gives 15, not 255.
            const BYTE digit = static_cast<BYTE>(HexDigitValue(text[0]));
            color = RGB(digit, digit, digit);
            return true;
        }
        default:
            return false;
        }
    });
}

bool ReadXmlDword(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, DWORD& value)
{
    return ReadHex(err, parent, name, value, kErrDword);
}

bool ReadXmlWord(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, WORD& value)
{
    return ReadHex(err, parent, name, value, kErrWord);
}

bool ReadXmlByte(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, BYTE& value)
{
    return ReadHex(err, parent, name, value, kErrByte);
}

// The first member that fails ends the chain, so err keeps the message and path of that member,
// such as "cx" below the named element.
bool ReadXmlSize(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, SIZE& size)
{
    return ReadCompound(err, parent, name, [&](IXMLDOMNode* node) {
        return ReadXmlLong(err, node, L"cx", size.cx) && ReadXmlLong(err, node, L"cy", size.cy);
    });
}

bool ReadXmlRect(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, RECT& rect)
{
    return ReadCompound(err, parent, name, [&](IXMLDOMNode* node) {
        return ReadXmlLong(err, node, L"left", rect.left) && ReadXmlLong(err, node, L"top", rect.top) &&
               ReadXmlLong(err, node, L"right", rect.right) && ReadXmlLong(err, node, L"bottom", rect.bottom);
    });
}

bool ReadXmlMargin(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CMargin& margin)
{
    return ReadCompound(err, parent, name, [&](IXMLDOMNode* node) {
        return ReadXmlLong(err, node, L"left", margin.left) && ReadXmlLong(err, node, L"top", margin.top) &&
               ReadXmlLong(err, node, L"right", margin.right) && ReadXmlLong(err, node, L"bottom", margin.bottom) &&
               ReadXmlLong(err, node, L"cx", margin.cx) && ReadXmlLong(err, node, L"cy", margin.cy);
    });
}

// Since ReadXmlDouble accepts any text, this fails only when the element, or the text of x or y,
// cannot be read. An infinite coordinate keeps its old value while the other is still updated.
bool ReadXmlPoint(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, double& x, double& y)
{
    return ReadCompound(err, parent, name, [&](IXMLDOMNode* node) {
        return ReadXmlDouble(err, node, L"x", x) && ReadXmlDouble(err, node, L"y", y);
    });
}
