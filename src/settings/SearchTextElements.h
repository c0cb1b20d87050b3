#pragma once

#include "settings/SearchText.h"
#include "settings/XmlExchange.h"

// One name filter as an element: "Use", "Flags", "Name", "Text", for either
// side of the exchange (XmlExchange.h). A pattern that does not compile is
// kept with its error and does not fail the read; a long one is clipped.
template <class Io, class Text>
bool ExchangeSearchText(Io& io, IXMLDOMNode* parent, const std::wstring& name, Text& text)
{
    using fvt::CSearchText;
    const auto setPattern = [](CSearchText& searchText, std::wstring pattern) {
        searchText.SetPattern(fvt::ClipSearchPattern(std::move(pattern)));
    };
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Via(text, &CSearchText::GetUse, &CSearchText::SetUse,
                      [&](bool& use) { return io.Bool(node, L"Use", use); }) &&
               io.Via(text, &CSearchText::GetFlags, &CSearchText::SetFlags,
                      [&](DWORD& flags) {
                          return io.template Flags<fvt::SearchTextFlags::Flags>(node, L"Flags", flags);
                      }) &&
               io.Via(text, &CSearchText::GetName, &CSearchText::SetName,
                      [&](std::wstring& label) { return io.Text(node, L"Name", label); }) &&
               io.Via(text, &CSearchText::GetPattern, setPattern,
                      [&](std::wstring& pattern) { return io.Text(node, L"Text", pattern); });
    });
}

bool ReadSearchText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchText& text);
bool WriteSearchText(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const fvt::CSearchText& text);
// One "SearchText" item per filter, read as a list of ListElements.h.
bool ReadSearchTextList(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchTexts& list);
bool WriteSearchTextList(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                         const fvt::CSearchTexts& list);
