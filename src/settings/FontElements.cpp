/*
 * Converts font styles to and from text and moves font records to and from XML. The XML functions
 * wrap their document or error object in a short-lived adapter and run a shared exchange template,
 * so both directions use the same element names and order.
 */
#include "settings/FontElements.h"

#include "settings/Vocabulary.h"
#include "settings/XmlExchange.h"

namespace {

// A name's position is its bit, so 5 (bits 0 and 2) stands for BOLD and UNDERLINE; reordering
// would change what stored names mean.
constexpr const wchar_t* kFontStyleNames[] = {L"BOLD", L"ITALIC", L"UNDERLINE", L"STRIKEOUT"};
const CVocabulary kFontStyles{L"FontStyle", kFontStyleNames};

}  // namespace

std::wstring FormatFontStyle(DWORD style)
{
    return FormatFlags(kFontStyles, style);
}

DWORD ParseFontStyle(const std::wstring& text)
{
    return ParseFlags(kFontStyles, text);
}

bool AppendXmlFont(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                   const CSimpleFontSetting& font)
{
    CXmlOut out{doc};
    return ExchangeFont(out, parent, name, font);
}

bool AppendXmlFontEx(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const CSimpleFontSettingEx& font)
{
    CXmlOut out{doc};
    return ExchangeFontEx(out, parent, name, font);
}

bool ReadXmlFont(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSetting& font)
{
    CXmlIn in{err};
    // If reading Size fails, Face and Style have already been replaced.
    return ExchangeFont(in, parent, name, font);
}

bool ReadXmlFontEx(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSettingEx& font)
{
    CXmlIn in{err};
    return ExchangeFontEx(in, parent, name, font);
}
