/*
 * Binds the one search-text exchange to its two directions: reading reports into err, writing
 * appends to doc. The list functions pass the single-filter functions on as callbacks, so a filter
 * inside a list has the same child elements as one standing alone.
 */
#include "settings/SearchTextElements.h"

bool ReadSearchText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchText& text)
{
    CXmlIn in{err};
    return ExchangeSearchText(in, parent, name, text);
}

bool WriteSearchText(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const fvt::CSearchText& text)
{
    CXmlOut out{doc};
    return ExchangeSearchText(out, parent, name, text);
}

bool ReadSearchTextList(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchTexts& list)
{
    return ReadRecordListElement<fvt::CSearchText>(err, parent, name, L"SearchText", list, ReadSearchText);
}

bool WriteSearchTextList(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                         const fvt::CSearchTexts& list)
{
    return WriteRecordListElement<fvt::CSearchText>(doc, parent, name, L"SearchText", list, WriteSearchText);
}
