/*
 * Reads and writes XML elements whose text is an enum name or a set of flag names. The four public
 * functions differ only in the vocabulary conversion they pass to a shared read or write path.
 * There the exceptions of the vocabulary code become an error record and a false result.
 */
#include "settings/VocabularyElements.h"

#include "settings/XmlValues.h"

#include <functional>

namespace {

// Runs the conversion; its exception becomes the record and false.
bool Convert(CSimpleErr& err, const std::function<void()>& convert)
{
    // Only my::CException is turned into a record; an exception of another type passes through to
    // the caller.
    try {
        convert();
        return true;
    } catch (const my::CException& e) {
        err = e;
        return false;
    }
}

bool ReadConverted(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, DWORD& value,
                   const std::function<DWORD(const std::wstring&)>& parse)
{
    std::wstring text;
    // A failed text read returns with its record as it stands; the path is added below for
    // conversion errors only.
    if (!ReadXmlText(err, parent, name, text))
        return false;
    // The assignment happens after parse has returned, so a throw leaves value as it was.
    if (Convert(err, [&] { value = parse(text); }))
        return true;
    // Must follow Convert, because storing the exception replaces the whole record.
    AppendXmlElementPath(err, parent, name);
    return false;
}

bool WriteConverted(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                    const std::function<std::wstring()>& format)
{
    std::wstring text;
    // The text is complete before the document is touched, so a value without a name leaves no
    // half-made element. The error goes into the document's own record, as writers have no
    // separate one.
    if (!Convert(doc.m_err, [&] { text = format(); }))
        return false;
    return doc.AppendTextElement(parent, name, text);
}

}  // namespace

bool ReadEnumElementValue(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                          const CVocabulary& vocabulary, DWORD& value)
{
    return ReadConverted(err, parent, name, value,
                         [&](const std::wstring& text) { return NameToEnumValue(vocabulary, text); });
}

bool WriteEnumElementValue(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                           const CVocabulary& vocabulary, DWORD value)
{
    return WriteConverted(doc, parent, name, [&] { return EnumValueToName(vocabulary, value); });
}

bool ReadFlagsElementValue(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                           const CVocabulary& vocabulary, DWORD& bits)
{
    return ReadConverted(err, parent, name, bits,
                         [&](const std::wstring& text) { return ParseFlags(vocabulary, text); });
}

bool WriteFlagsElementValue(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                            const CVocabulary& vocabulary, DWORD bits)
{
    return WriteConverted(doc, parent, name, [&] { return FormatFlags(vocabulary, bits); });
}
