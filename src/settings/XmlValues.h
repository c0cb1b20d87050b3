#pragma once

#include "settings/XmlDocument.h"

struct CMargin;

// Typed reads of the text of the named child (of parent for an empty name).
// A value that does not parse, or that its field cannot hold, fails with its
// own message, the text and the element's path; the out value is then
// untouched, except that compound reads keep the members read before the
// failing one. The writers are members of CXmlDocument.
bool ReadXmlInt(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, int& value, int digits);
bool ReadXmlLong(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, LONG& value);
bool ReadXmlSizeT(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, UINT64& value);
// Never fails on the text: one without a number reads as 0, an infinite or
// not-a-number one leaves the value as it was (the default, when loading).
bool ReadXmlDouble(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, double& value);
// Exactly "true" or "false".
bool ReadXmlBool(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, bool& value);
bool ReadXmlVersion(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, DWORD& version);
// RRGGBB, a grey byte GG, or one digit d giving the colour (d, d, d).
bool ReadXmlColor(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, COLORREF& color);
// Hexadecimal without prefix; the empty text is 0, leading zeros are
// allowed, a value beyond the width fails.
bool ReadXmlDword(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, DWORD& value);
bool ReadXmlWord(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, WORD& value);
bool ReadXmlByte(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, BYTE& value);
bool ReadXmlSize(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, SIZE& size);
bool ReadXmlRect(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, RECT& rect);
bool ReadXmlMargin(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CMargin& margin);
bool ReadXmlPoint(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, double& x, double& y);

// Readers of other values fail the same way: the message of id with the
// text, then the element's path ("FotivaSetting/System/ThreadCount").
void SetXmlValueError(CSimpleErr& err, UINT id, const std::wstring& text, IXMLDOMNode* parent,
                      const std::wstring& name);
// Adds the element's path to a failure's text as its last paragraph.
void AppendXmlElementPath(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name);
