#include "settings/FontElements.h"

#include "settings/Vocabulary.h"
#include "settings/XmlValues.h"

namespace {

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
    std::wstring style;
    try {
        style = FormatFontStyle(font.m_style);
    } catch (const my::CException& e) {
        doc.m_err = e;
        return false;
    }
    CXmlNodePtr element;
    return doc.CreateChildIfNamed(parent, name, element) && doc.AppendTextElement(element, L"Face", font.m_face) &&
           doc.AppendTextElement(element, L"Style", style) && doc.AppendInt(element, L"Size", font.m_size, 0) &&
           doc.AppendChildIfNew(parent, element);
}

bool AppendXmlFontEx(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const CSimpleFontSettingEx& font)
{
    CXmlNodePtr element;
    return doc.CreateChildIfNamed(parent, name, element) && AppendXmlFont(doc, element, std::wstring(), font) &&
           doc.AppendBool(element, L"UseCustomFace", font.m_useCustomFace) && doc.AppendChildIfNew(parent, element);
}

bool ReadXmlFont(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSetting& font)
{
    CXmlNodePtr element;
    std::wstring style;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, name, element) ||
        !ReadXmlText(err, element, L"Face", font.m_face) || !ReadXmlText(err, element, L"Style", style))
        return false;
    try {
        font.m_style = ParseFontStyle(style);
    } catch (const my::CException& e) {
        err = e;
        return false;
    }
    return ReadXmlInt(err, element, L"Size", font.m_size, 0);
}

bool ReadXmlFontEx(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSettingEx& font)
{
    CXmlNodePtr element;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, element) &&
           ReadXmlFont(err, element, std::wstring(), font) &&
           ReadXmlBool(err, element, L"UseCustomFace", font.m_useCustomFace);
}
