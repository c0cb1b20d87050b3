#pragma once

#include "settings/XmlDocument.h"
#include "uikit/drawing/FontSetting.h"

// Fonts in the settings file: "Face", "Style" (names joined by "|") and
// "Size", and for the extended record "UseCustomFace" after them. An empty
// element name writes or reads the children directly in the parent.

// Throws IDS_UNKNOWN_VALUE for bits above the four named ones.
std::wstring FormatFontStyle(DWORD style);
// Throws IDS_UNKNOWN_NAME for a part that is not a style name, an empty one
// included.
DWORD ParseFontStyle(const std::wstring& text);

// Either side of the exchange (XmlExchange.h): the element's children are
// stored as soon as each is read.
template <class Io, class Font>
bool ExchangeFont(Io& io, IXMLDOMNode* parent, const std::wstring& name, Font& font)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Text(node, L"Face", font.m_face) &&
               io.Coded(node, L"Style", font.m_style, FormatFontStyle, ParseFontStyle) &&
               io.Int(node, L"Size", font.m_size);
    });
}

template <class Io, class Font>
bool ExchangeFontEx(Io& io, IXMLDOMNode* parent, const std::wstring& name, Font& font)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return ExchangeFont(io, node, std::wstring(), font) &&
               io.Bool(node, L"UseCustomFace", font.m_useCustomFace);
    });
}

bool AppendXmlFont(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                   const CSimpleFontSetting& font);
bool AppendXmlFontEx(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const CSimpleFontSettingEx& font);

// Each field is stored as soon as it is read.
bool ReadXmlFont(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSetting& font);
bool ReadXmlFontEx(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSettingEx& font);
