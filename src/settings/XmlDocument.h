#pragma once

#include "atl/AtlComPtr.h"
#include "foundation/Exception.h"

#include <windows.h>
#include <msxml2.h>

#include <initializer_list>
#include <string>

struct CMargin;

// The markers between which an element's text is stored when it holds any of
// & < > ' ". They are ordinary characters of the text, not a CDATA section.
extern const wchar_t kXmlTextBegin[];  // "<![CDATA["
extern const wchar_t kXmlTextEnd[];    // "]]>"

using CXmlNodePtr = ATL::CComPtr<IXMLDOMNode>;
using CXmlNodeListPtr = ATL::CComPtr<IXMLDOMNodeList>;

// One MSXML DOM document and the record of the last failure. Every
// operation answers true on success, or false with the reason in m_err
// (a successful one leaves the record alone). Readers need only the record,
// so reading is free functions over it; writing needs the document.
class CXmlDocument
{
public:
    // Each replaces the held document only when it succeeds. A parse
    // failure gives the parser's reason, line and column; a document that
    // declares a document type is refused (its entities could expand a
    // small file into gigabytes), and so is a file above maxBytes.
    bool LoadXml(const std::wstring& text);
    bool Load(const std::wstring& path, ULONGLONG maxBytes);
    // Writes the tree as it is, to a temporary file that then replaces path.
    bool Save(const std::wstring& path);
    bool SelectNode(const std::wstring& name, CXmlNodePtr& node);

    // The parent itself for an empty name, else its child of that name.
    static bool SelectChildIfNamed(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                                   CXmlNodePtr& node);

    bool CreateElement(const std::wstring& name, CXmlNodePtr& node);
    // The parent itself for an empty name, else a new element.
    bool CreateChildIfNamed(IXMLDOMNode* parent, const std::wstring& name, CXmlNodePtr& node);
    bool AppendChild(IXMLDOMNode* parent, IXMLDOMNode* child);
    // Nothing to do when child is the parent itself.
    bool AppendChildIfNew(IXMLDOMNode* parent, IXMLDOMNode* child);
    bool SetNodeText(IXMLDOMNode* node, const std::wstring& text);
    bool AppendTextElement(IXMLDOMNode* parent, const std::wstring& name, const std::wstring& text);

    // Typed values, one element each (compound ones one child per member).
    bool AppendInt(IXMLDOMNode* parent, const std::wstring& name, int value, int digits);
    bool AppendSizeT(IXMLDOMNode* parent, const std::wstring& name, UINT64 value);
    bool AppendDouble(IXMLDOMNode* parent, const std::wstring& name, double value);
    bool AppendBool(IXMLDOMNode* parent, const std::wstring& name, bool value);
    bool AppendVersion(IXMLDOMNode* parent, const std::wstring& name, DWORD version);
    bool AppendColor(IXMLDOMNode* parent, const std::wstring& name, COLORREF color);
    bool AppendDword(IXMLDOMNode* parent, const std::wstring& name, DWORD value);
    bool AppendWord(IXMLDOMNode* parent, const std::wstring& name, WORD value);
    bool AppendByte(IXMLDOMNode* parent, const std::wstring& name, BYTE value);
    bool AppendSize(IXMLDOMNode* parent, const std::wstring& name, const SIZE& size);
    bool AppendRect(IXMLDOMNode* parent, const std::wstring& name, const RECT& rect);
    bool AppendMargin(IXMLDOMNode* parent, const std::wstring& name, const CMargin& margin);
    bool AppendPoint(IXMLDOMNode* parent, const std::wstring& name, double x, double y);

    CSimpleErr m_err;

private:
    bool CreateDocument(ATL::CComPtr<IXMLDOMDocument>& doc);
    struct CMember
    {
        const wchar_t* name;
        std::wstring text;
    };
    // Appends an element holding one child text element per member; it is
    // attached only when every member was written.
    bool AppendCompound(IXMLDOMNode* parent, const std::wstring& name, std::initializer_list<CMember> members);

    ATL::CComPtr<IXMLDOMDocument> m_doc;
};

bool SelectXmlChild(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CXmlNodePtr& node);
// The first child element of each name, in one walk over the children (a
// name is a plain element name, no query); nodes[i] stays null when no
// child has names[i]. Reading several values of one element so costs one
// walk rather than one selection each.
void FindXmlChildren(IXMLDOMNode* parent, const wchar_t* const* names, CXmlNodePtr* nodes, size_t count);
bool SelectXmlChildren(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CXmlNodeListPtr& list);
bool GetXmlNodeCount(CSimpleErr& err, IXMLDOMNodeList* list, long& count);
bool GetXmlNodeItem(CSimpleErr& err, IXMLDOMNodeList* list, long index, CXmlNodePtr& node);
// The text of the named child (of parent for an empty name), markers removed.
bool ReadXmlText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, std::wstring& text);

// The number of items to read from a list of count: at most maxCount; when
// there are more, the rest is ignored and a note naming the list goes to
// the debugger's output.
long ClipXmlListCount(long count, long maxCount, IXMLDOMNode* list);

// The node names from the document down to node, joined with "/"; for
// error texts only.
std::wstring GetXmlNodePath(IXMLDOMNode* node);
// Removes every pair of text markers; an unmatched opening marker stays.
std::wstring UnwrapCData(const std::wstring& text);
// The stored form of a text: wrapped in the markers when it holds any of
// & < > ' ", each "]]>" inside split so that UnwrapCData restores it.
std::wstring WrapCData(const std::wstring& text);
