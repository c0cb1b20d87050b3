#pragma once

#include "settings/Vocabulary.h"
#include "settings/XmlDocument.h"

// Elements holding an enum value by its name, or flag bits by their names.
// A name outside the vocabulary (reading) or a value without a name
// (writing) lands in the error record (a read's with the element's path)
// and the operation answers false; a failed read leaves the value unchanged
// and a failed write appends nothing.

bool ReadEnumElementValue(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                          const CVocabulary& vocabulary, DWORD& value);
bool WriteEnumElementValue(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                           const CVocabulary& vocabulary, DWORD value);
bool ReadFlagsElementValue(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                           const CVocabulary& vocabulary, DWORD& bits);
bool WriteFlagsElementValue(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                            const CVocabulary& vocabulary, DWORD bits);

template <class TEnum>
bool ReadEnumElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, TEnum& value)
{
    DWORD raw = 0;
    if (!ReadEnumElementValue(err, parent, name, VocabularyOf<TEnum>(), raw))
        return false;
    value = static_cast<TEnum>(raw);
    return true;
}

template <class TEnum>
bool WriteEnumElement(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, TEnum value)
{
    return WriteEnumElementValue(doc, parent, name, VocabularyOf<TEnum>(), static_cast<DWORD>(value));
}

template <class TFlags>
bool ReadFlagsElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, DWORD& bits)
{
    return ReadFlagsElementValue(err, parent, name, VocabularyOf<TFlags>(), bits);
}

template <class TFlags>
bool WriteFlagsElement(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, DWORD bits)
{
    return WriteFlagsElementValue(doc, parent, name, VocabularyOf<TFlags>(), bits);
}
