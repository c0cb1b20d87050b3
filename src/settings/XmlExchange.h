/*
 * Gives reading and writing the same set of method names and argument orders, so a template that
 * takes either struct compiles for both directions. A call on the reading side passes a node and a
 * name to the ReadXml functions and fills the caller's reference; the same call on the writing
 * side appends an element through CXmlDocument. Calls return false on failure with the reason in
 * the error record, so a walk can chain them with && and stop at the first failure. Neither struct
 * keeps a position in the tree: the current node is handed from Element() to the callable it runs.
 */
#pragma once

#include "settings/ListElements.h"
#include "settings/VocabularyElements.h"
#include "settings/XmlValues.h"

#include <functional>

// One list of members serves reading and writing an element: a template
// taking either of these walks the members once, so the two directions
// cannot drift apart. Element() selects or creates the element (the parent
// itself for an empty name) and, when writing, attaches it only after every
// member was written. Via() exchanges a value kept behind a getter and a
// setter: exchange gets a copy, which the reader hands to set once it was
// read. Coded() exchanges a value stored as a text: format and parse turn
// one into the other and throw the system's exception for what they do not
// know, which becomes the exchange's error.

struct CXmlIn
{
    // Held by reference, so the record must outlive this object.
    CSimpleErr& err;

    template <class Members>
    bool Element(IXMLDOMNode* parent, const std::wstring& name, Members members)
    {
        // Keeps the node alive while members runs. members gets the raw pointer and must take its
        // own reference to use the node later.
        CXmlNodePtr node;
        // When the element is not found, members is not called. When a member fails midway, the
        // ones before it have already been stored, so false can leave the object partly read.
        return CXmlDocument::SelectChildIfNamed(err, parent, name, node) && members(node.p);
    }

    bool Text(IXMLDOMNode* node, const std::wstring& name, std::wstring& text)
    {
        return ReadXmlText(err, node, name, text);
    }
    bool Int(IXMLDOMNode* node, const std::wstring& name, int& value) { return ReadXmlInt(err, node, name, value, 0); }
    bool SizeT(IXMLDOMNode* node, const std::wstring& name, UINT64& value)
    {
        return ReadXmlSizeT(err, node, name, value);
    }
    bool Double(IXMLDOMNode* node, const std::wstring& name, double& value)
    {
        return ReadXmlDouble(err, node, name, value);
    }
    bool Bool(IXMLDOMNode* node, const std::wstring& name, bool& value) { return ReadXmlBool(err, node, name, value); }
    bool Byte(IXMLDOMNode* node, const std::wstring& name, BYTE& value) { return ReadXmlByte(err, node, name, value); }
    bool Word(IXMLDOMNode* node, const std::wstring& name, WORD& value) { return ReadXmlWord(err, node, name, value); }
    bool Dword(IXMLDOMNode* node, const std::wstring& name, DWORD& value)
    {
        return ReadXmlDword(err, node, name, value);
    }
    bool Color(IXMLDOMNode* node, const std::wstring& name, COLORREF& color)
    {
        return ReadXmlColor(err, node, name, color);
    }
    bool Size(IXMLDOMNode* node, const std::wstring& name, SIZE& size) { return ReadXmlSize(err, node, name, size); }
    bool Rect(IXMLDOMNode* node, const std::wstring& name, RECT& rect) { return ReadXmlRect(err, node, name, rect); }
    bool Margin(IXMLDOMNode* node, const std::wstring& name, CMargin& margin)
    {
        return ReadXmlMargin(err, node, name, margin);
    }
    bool Point(IXMLDOMNode* node, const std::wstring& name, double& x, double& y)
    {
        return ReadXmlPoint(err, node, name, x, y);
    }
    template <class T, class Format, class Parse>
    bool Coded(IXMLDOMNode* node, const std::wstring& name, T& value, Format, Parse parse)
    {
        std::wstring text;
        // Returns before parse runs, so value is untouched when the element is missing.
        if (!ReadXmlText(err, node, name, text))
            return false;
        try {
            value = parse(text);
        } catch (const my::CException& e) {
            // A throw from parse comes before the assignment, so value keeps what it held.
            // Exceptions of other types pass through to the caller.
            err = e;
            return false;
        }
        return true;
    }
    template <class TEnum>
    bool Enum(IXMLDOMNode* node, const std::wstring& name, TEnum& value)
    {
        return ReadEnumElement(err, node, name, value);
    }
    // TFlags cannot be deduced from a plain DWORD, so the caller has to name it.
    template <class TFlags>
    bool Flags(IXMLDOMNode* node, const std::wstring& name, DWORD& bits)
    {
        return ReadFlagsElement<TFlags>(err, node, name, bits);
    }
    bool TextList(IXMLDOMNode* node, const std::wstring& listName, const std::wstring& itemName,
                  CSharedTextList& list)
    {
        return ReadTextListElement(err, node, listName, itemName, list);
    }
    template <class Object, class Get, class Set, class Exchange>
    bool Via(Object& object, Get get, Set set, Exchange exchange)
    {
        // auto drops const and reference, so this is a separate copy even when the getter returns
        // a reference.
        auto value = std::invoke(get, object);
        // On failure the setter is not called and the object keeps its old value.
        if (!exchange(value))
            return false;
        std::invoke(set, object, std::move(value));
        return true;
    }
};

struct CXmlOut
{
    // Failures are recorded in this document's m_err.
    CXmlDocument& doc;

    template <class Members>
    bool Element(IXMLDOMNode* parent, const std::wstring& name, Members members)
    {
        CXmlNodePtr node;
        // The order matters: a named element is filled while detached, so a failing member leaves
        // parent unchanged. For an empty name node is parent itself, so members append straight to
        // it, the final append is skipped, and what was written before a failure stays.
        return doc.CreateChildIfNamed(parent, name, node) && members(node.p) && doc.AppendChildIfNew(parent, node);
    }

    bool Text(IXMLDOMNode* node, const std::wstring& name, const std::wstring& text)
    {
        // Text such as a&b is stored between the text markers, which CXmlIn::Text removes again.
        return doc.AppendTextElement(node, name, text);
    }
    bool Int(IXMLDOMNode* node, const std::wstring& name, int value) { return doc.AppendInt(node, name, value, 0); }
    bool SizeT(IXMLDOMNode* node, const std::wstring& name, UINT64 value) { return doc.AppendSizeT(node, name, value); }
    bool Double(IXMLDOMNode* node, const std::wstring& name, double value)
    {
        return doc.AppendDouble(node, name, value);
    }
    bool Bool(IXMLDOMNode* node, const std::wstring& name, bool value) { return doc.AppendBool(node, name, value); }
    bool Byte(IXMLDOMNode* node, const std::wstring& name, BYTE value) { return doc.AppendByte(node, name, value); }
    bool Word(IXMLDOMNode* node, const std::wstring& name, WORD value) { return doc.AppendWord(node, name, value); }
    bool Dword(IXMLDOMNode* node, const std::wstring& name, DWORD value) { return doc.AppendDword(node, name, value); }
    bool Color(IXMLDOMNode* node, const std::wstring& name, COLORREF color)
    {
        return doc.AppendColor(node, name, color);
    }
    bool Size(IXMLDOMNode* node, const std::wstring& name, const SIZE& size)
    {
        return doc.AppendSize(node, name, size);
    }
    bool Rect(IXMLDOMNode* node, const std::wstring& name, const RECT& rect)
    {
        return doc.AppendRect(node, name, rect);
    }
    bool Margin(IXMLDOMNode* node, const std::wstring& name, const CMargin& margin)
    {
        return doc.AppendMargin(node, name, margin);
    }
    bool Point(IXMLDOMNode* node, const std::wstring& name, double x, double y)
    {
        return doc.AppendPoint(node, name, x, y);
    }
    template <class T, class Format, class Parse>
    bool Coded(IXMLDOMNode* node, const std::wstring& name, const T& value, Format format, Parse)
    {
        std::wstring text;
        try {
            // Runs before an element is created, so a throw leaves the tree as it was.
            text = format(value);
        } catch (const my::CException& e) {
            doc.m_err = e;
            return false;
        }
        return doc.AppendTextElement(node, name, text);
    }
    template <class TEnum>
    bool Enum(IXMLDOMNode* node, const std::wstring& name, TEnum value)
    {
        return WriteEnumElement(doc, node, name, value);
    }
    template <class TFlags>
    bool Flags(IXMLDOMNode* node, const std::wstring& name, DWORD bits)
    {
        return WriteFlagsElement<TFlags>(doc, node, name, bits);
    }
    bool TextList(IXMLDOMNode* node, const std::wstring& listName, const std::wstring& itemName,
                  const CSharedTextList& list)
    {
        return WriteTextListElement(doc, node, listName, itemName, list);
    }
    // The setter is accepted only to match CXmlIn::Via. The object is const, so the getter must be
    // callable on a const object.
    template <class Object, class Get, class Set, class Exchange>
    bool Via(const Object& object, Get get, Set, Exchange exchange)
    {
        // A non-const copy, so an exchange that takes its value by non-const reference works in
        // both directions.
        auto value = std::invoke(get, object);
        return exchange(value);
    }
};
