#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Our own check of a document's text, for when the parser refuses a file
// without saying why (MSXML under Wine reports "error" at line 0, column 0
// for every fault). It knows the XML the program reads: elements,
// attributes, character and predefined entity references, comments,
// processing instructions and marked sections; a document type is a fault
// of its own, since the program refuses it.
struct CXmlFault
{
    enum Kind
    {
        kNone,
        kNotWellFormed,
        kUnexpectedEnd,
        kDocumentType,
    };

    Kind kind = kNone;
    // Where the fault starts, both counted from 1.
    long line = 0;
    long column = 0;
};

// The first fault of the text.
CXmlFault FindXmlFault(const std::wstring& text);
// The same for a file's bytes: UTF-16 after its byte-order mark, else UTF-8,
// where a byte that is not UTF-8 is a fault where it stands.
CXmlFault FindXmlFault(const std::vector<BYTE>& bytes);
