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

bool AppendXmlFont(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                   const CSimpleFontSetting& font);
bool AppendXmlFontEx(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const CSimpleFontSettingEx& font);

// Each field is stored as soon as it is read.
bool ReadXmlFont(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSetting& font);
bool ReadXmlFontEx(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CSimpleFontSettingEx& font);
