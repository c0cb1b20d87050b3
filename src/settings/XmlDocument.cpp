#include "settings/XmlDocument.h"

#include "atl/AtlComVariant.h"
#include "foundation/FileBuffer.h"
#include "imaging/ImageStream.h"
#include "resources/strings/shell.h"
#include "resources/strings/settings.h"
#include "settings/XmlWellFormed.h"

#include <oleauto.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <vector>

const wchar_t kXmlTextBegin[] = L"<![CDATA[";
const wchar_t kXmlTextEnd[] = L"]]>";

namespace {

// mingw-w64's msxml2.h declares neither of these with a value: the
// version-independent DOMDocument class and IXMLDOMDocument.
constexpr CLSID kClsidDomDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};


constexpr size_t kBeginLength = 9;
constexpr size_t kEndLength = 3;
constexpr wchar_t kNeedsMarkers[] = L"&<>'\"";
constexpr wchar_t kSplitEnd[] = L"]]]]><![CDATA[>";


// The document's file bytes in a memory stream: the platform's save to a path
// reports a full disk's short write as success.
HRESULT SaveToMemory(IXMLDOMDocument* doc, ATL::CComPtr<IStream>& stream)
{
    HRESULT hr = ::CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(hr))
        return hr;
    VARIANT target;
    ::VariantInit(&target);
    target.vt = VT_UNKNOWN;
    target.punkVal = stream;
    return doc->save(target);
}

// selectSingleNode answers S_FALSE and no node when nothing matches.
bool CheckSelected(CSimpleErr& err, HRESULT hr, IXMLDOMNode* node, const std::wstring& what)
{
    if (FAILED(hr)) {
        err.SetHr(IDS_FAILED_SELECT_XML_NODE, hr, what);
        return false;
    }
    if (!node) {
        err.Set(IDS_FAILED_SELECT_SPECIFIED_NODE, what);
        err.m_hr = E_FAIL;
        return false;
    }
    return true;
}

std::wstring NodeName(IXMLDOMNode* node)
{
    ATL::CComBSTR name;
    if (FAILED(node->get_nodeName(&name)) || !name)
        return L"(!name)";
    return std::wstring(name, name.Length());
}

// A name looked up at the top that is not the root element's says which
// root the file has instead: a file of another kind, or none of ours.
bool ReportWrongRoot(CSimpleErr& err, IXMLDOMDocument* doc, const std::wstring& name)
{
    ATL::CComPtr<IXMLDOMElement> root;
    if (name.find(L'/') != std::wstring::npos || FAILED(doc->get_documentElement(&root)) || !root)
        return false;
    const std::wstring rootName = NodeName(root);
    if (rootName == name)
        return false;
    // Still the missing element's error, in words that say what is there.
    err.FormatMsg(IDS_XML_WRONG_ROOT_ELEMENT, rootName, name);
    err.m_id = IDS_FAILED_SELECT_SPECIFIED_NODE;
    err.m_hr = E_FAIL;
    return true;
}

// Our own finding in the words of a parser: what is wrong and where.
std::wstring DescribeFault(const CXmlFault& fault)
{
    std::wstring what;
    LoadResourceString(what,
                       fault.kind == CXmlFault::kUnexpectedEnd ? IDS_XML_UNEXPECTED_END : IDS_XML_NOT_WELL_FORMED);
    if (fault.kind == CXmlFault::kNone)
        return what;
    std::wstring where;
    FormatResourceString(where, IDS_XML_LINE_COLUMN, what, IntToWString(fault.line), IntToWString(fault.column));
    return where;
}

// The parser's reason with its line and column. A parser that tells no
// position (under Wine every fault is "error" at line 0) gets our own check
// of the text, which findFault runs; the load's own HRESULT ("Invalid
// function." for S_FALSE) says nothing.
void SetParseError(CSimpleErr& err, IXMLDOMDocument* doc, HRESULT hr, const std::wstring& source,
                   const std::function<CXmlFault()>& findFault)
{
    ATL::CComPtr<IXMLDOMParseError> parseError;
    ATL::CComBSTR reason;
    long line = 0;
    long column = 0;
    long code = 0;
    if (FAILED(doc->get_parseError(&parseError)) || !parseError || FAILED(parseError->get_reason(&reason)) ||
        !reason || FAILED(parseError->get_line(&line)) || FAILED(parseError->get_linepos(&column)) ||
        FAILED(parseError->get_errorCode(&code)))
        line = 0;
    const CXmlFault fault = line > 0 ? CXmlFault{} : findFault();
    if (fault.kind == CXmlFault::kDocumentType) {
        err.Set(IDS_XML_DOCUMENT_TYPE_DECLARED, source);
        return;
    }
    std::wstring where;
    if (line > 0) {
        std::wstring text(reason, reason.Length());
        TrimIf(text, IsSpaceOrCr);
        FormatResourceString(where, IDS_XML_LINE_COLUMN, text, IntToWString(line), IntToWString(column));
    } else {
        where = DescribeFault(fault);
    }
    err.Set(IDS_FAILED_LOAD_XML_DOCUMENT, where, source);
    err.m_hr = code != 0 ? static_cast<HRESULT>(code) : (FAILED(hr) ? hr : E_FAIL);
}

// Entities of a document type can expand a small file into gigabytes when
// a text is read, and MSXML under Wine ignores the property that forbids
// them: a document that declares one is refused after parsing, before any
// text is read.
bool CheckNoDocumentType(CSimpleErr& err, IXMLDOMDocument* doc, const std::wstring& source)
{
    ATL::CComPtr<IXMLDOMDocumentType> type;
    const HRESULT hr = doc->get_doctype(&type);
    if (FAILED(hr)) {
        err.SetHr(IDS_FAILED_LOAD_XML_DOCUMENT, hr, source);
        return false;
    }
    if (type) {
        err.Set(IDS_XML_DOCUMENT_TYPE_DECLARED, source);
        return false;
    }
    return true;
}

// The program's elements have a few attributes at most; the parser under
// Wine compares each new attribute with all before it, so an element with
// 100,000 of them takes half a minute.
constexpr size_t kMaxAttributes = 64;

// True when a start tag holds more than kMaxAttributes values. Code units
// are compared with ASCII, which UTF-8 never uses inside a longer
// sequence; a comment or text that confuses the count can only hide a tag.
template <class TUnit>
bool HasCrowdedElement(const TUnit* units, size_t count)
{
    bool inTag = false;
    TUnit quote = 0;
    size_t values = 0;
    for (size_t i = 0; i < count; ++i) {
        const TUnit c = units[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (!inTag) {
            inTag = c == '<';
            values = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            inTag = false;
        } else if (c == '=' && ++values > kMaxAttributes) {
            return true;
        }
    }
    return false;
}

bool HasCrowdedElement(const std::vector<BYTE>& bytes)
{
    const bool littleEndian = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool bigEndian = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!littleEndian && !bigEndian)
        return HasCrowdedElement(bytes.data(), bytes.size());
    std::vector<WORD> units(bytes.size() / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        const BYTE first = bytes[2 * i];
        const BYTE second = bytes[2 * i + 1];
        units[i] = static_cast<WORD>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return HasCrowdedElement(units.data(), units.size());
}

// What the parser would take too long over is refused before it starts:
// a file above maxBytes or one with a crowded element. bytes receives the
// file.
bool CheckFileContent(CSimpleErr& err, const std::wstring& path, ULONGLONG maxBytes, std::vector<BYTE>& bytes)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        err.SetHr(IDS_FAILED_LOAD_XML_DOCUMENT, LastErrorHresult(), path);
        return false;
    }
    LARGE_INTEGER size{};
    HRESULT hr = ::GetFileSizeEx(file, &size) ? S_OK : LastErrorHresult();
    const bool tooLarge = SUCCEEDED(hr) && static_cast<ULONGLONG>(size.QuadPart) > maxBytes;
    if (SUCCEEDED(hr) && !tooLarge)
        hr = ReadFileToBuffer(file, bytes);
    ::CloseHandle(file);
    if (FAILED(hr)) {
        err.SetHr(IDS_FAILED_LOAD_XML_DOCUMENT, hr, path);
        return false;
    }
    if (tooLarge) {
        err.Set(IDS_XML_DOCUMENT_TOO_LARGE, ULongLongToWString(static_cast<ULONGLONG>(size.QuadPart)),
                ULongLongToWString(maxBytes), path);
        return false;
    }
    if (HasCrowdedElement(bytes)) {
        err.Set(IDS_XML_TOO_MANY_ATTRIBUTES, ULongLongToWString(kMaxAttributes), path);
        return false;
    }
    return true;
}

// Whether the parser can take the text from an array of bytes: any text but
// UTF-16 (by its mark or its zero bytes), which it reads only from the file.
bool IsLoadableAsBytes(const std::vector<BYTE>& bytes)
{
    return bytes.size() >= 2 && bytes[0] != 0 && bytes[1] != 0 && !(bytes[0] == 0xFF && bytes[1] == 0xFE) &&
           !(bytes[0] == 0xFE && bytes[1] == 0xFF);
}

// Hands the parser the bytes already read. Given the path, Wine's document
// copies the file into a memory block grown a page at a time, in time
// growing with the square of its size: 48 s for a folder cache of 100,000
// entries (22 MB), all before the program shows its window.
HRESULT LoadBytes(IXMLDOMDocument* doc, const std::vector<BYTE>& bytes, VARIANT_BOOL& success)
{
    if (bytes.size() > ULONG_MAX)
        return E_OUTOFMEMORY;
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        return E_OUTOFMEMORY;
    void* data = nullptr;
    HRESULT hr = ::SafeArrayAccessData(array, &data);
    if (SUCCEEDED(hr)) {
        std::memcpy(data, bytes.data(), bytes.size());
        ::SafeArrayUnaccessData(array);
        VARIANT source;
        ::VariantInit(&source);
        source.vt = VT_ARRAY | VT_UI1;
        source.parray = array;
        hr = doc->load(source, &success);
    }
    ::SafeArrayDestroy(array);
    return hr;
}

// A name of letters, digits and "_-." only, which as a query selects the
// first child element of that name.
bool IsPlainName(const std::wstring& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
               c == L'-' || c == L'.';
    });
}

bool FindChildElement(IXMLDOMNode* parent, const std::wstring& name, CXmlNodePtr& node)
{
    const wchar_t* const names[] = {name.c_str()};
    FindXmlChildren(parent, names, std::addressof(node), 1);
    return node != nullptr;
}

}  // namespace

bool CXmlDocument::CreateDocument(ATL::CComPtr<IXMLDOMDocument>& doc)
{
    HRESULT hr = ::CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_ALL, kIidXmlDomDocument,
                                    reinterpret_cast<void**>(&doc));
    // Loading returns only once the document is complete; nothing outside
    // the file is fetched.
    if (SUCCEEDED(hr))
        hr = doc->put_async(VARIANT_FALSE);
    if (SUCCEEDED(hr))
        hr = doc->put_validateOnParse(VARIANT_FALSE);
    if (SUCCEEDED(hr))
        hr = doc->put_resolveExternals(VARIANT_FALSE);
    if (FAILED(hr)) {
        doc.Release();
        m_err.SetHr(IDS_FAILED_CREATE_XML_DOCUMENT, hr);
        return false;
    }
    return true;
}

bool CXmlDocument::LoadXml(const std::wstring& text)
{
    ATL::CComPtr<IXMLDOMDocument> doc;
    if (!CreateDocument(doc))
        return false;
    VARIANT_BOOL success = VARIANT_FALSE;
    const HRESULT hr = doc->loadXML(ATL::CComBSTR(text), &success);
    if (FAILED(hr)) {
        m_err.SetHr(IDS_FAILED_CREATE_ROOT_XML_DOCUMENT, hr);
        return false;
    }
    if (success != VARIANT_TRUE) {
        SetParseError(m_err, doc, hr, std::wstring(), [&text] { return FindXmlFault(text); });
        return false;
    }
    if (!CheckNoDocumentType(m_err, doc, std::wstring()))
        return false;
    m_doc = doc;
    return true;
}

bool CXmlDocument::Load(const std::wstring& path, ULONGLONG maxBytes)
{
    if (!::PathFileExistsW(path.c_str())) {
        m_err.SetHr(IDS_FAILED_LOAD_XML_DOCUMENT, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), path);
        return false;
    }
    std::vector<BYTE> bytes;
    if (!CheckFileContent(m_err, path, maxBytes, bytes))
        return false;
    ATL::CComPtr<IXMLDOMDocument> doc;
    if (!CreateDocument(doc))
        return false;
    VARIANT_BOOL success = VARIANT_FALSE;
    const HRESULT hr = IsLoadableAsBytes(bytes) ? LoadBytes(doc, bytes, success) : doc->load(ATL::CComVariant(path), &success);
    if (FAILED(hr) && hr != E_FAIL) {
        m_err.SetHr(IDS_FAILED_LOAD_XML_DOCUMENT, hr, path);
        return false;
    }
    if (hr != S_OK || success != VARIANT_TRUE) {
        SetParseError(m_err, doc, hr, path, [&bytes] { return FindXmlFault(bytes); });
        return false;
    }
    if (!CheckNoDocumentType(m_err, doc, path))
        return false;
    m_doc = doc;
    return true;
}

bool CXmlDocument::Save(const std::wstring& path)
{
    if (!m_doc) {
        m_err.SetHr(IDS_FAILED_SAVE_XML_DOCUMENT, E_POINTER);
        return false;
    }
    ATL::CComPtr<IStream> stream;
    HRESULT hr = SaveToMemory(m_doc, stream);
    if (FAILED(hr)) {
        m_err.SetHr(IDS_FAILED_SAVE_XML_DOCUMENT, hr);
        return false;
    }
    hr = WriteMemoryStreamThroughTempFile(stream, path);
    if (FAILED(hr)) {
        m_err.SetHr(IDS_FAILED_WRITE_FILE, hr, path);
        return false;
    }
    return true;
}

bool CXmlDocument::SelectNode(const std::wstring& name, CXmlNodePtr& node)
{
    node.Release();
    if (!m_doc) {
        m_err.SetHr(IDS_FAILED_SELECT_XML_NODE, E_POINTER, name);
        return false;
    }
    const HRESULT hr = m_doc->selectSingleNode(ATL::CComBSTR(name), &node);
    if (SUCCEEDED(hr) && !node && ReportWrongRoot(m_err, m_doc, name))
        return false;
    return CheckSelected(m_err, hr, node, name);
}

bool CXmlDocument::SelectChildIfNamed(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                                      CXmlNodePtr& node)
{
    if (name.empty()) {
        node = parent;
        return true;
    }
    return SelectXmlChild(err, parent, name, node);
}

bool CXmlDocument::CreateElement(const std::wstring& name, CXmlNodePtr& node)
{
    node.Release();
    if (!m_doc) {
        m_err.SetHr(IDS_FAILED_CREATE_XML_NODE, E_POINTER);
        return false;
    }
    const HRESULT hr = m_doc->createNode(ATL::CComVariant(static_cast<int>(NODE_ELEMENT)), ATL::CComBSTR(name),
                                         ATL::CComBSTR(L""), &node);
    if (FAILED(hr) || !node) {
        m_err.SetHr(IDS_FAILED_CREATE_XML_NODE, FAILED(hr) ? hr : E_FAIL);
        return false;
    }
    return true;
}

bool CXmlDocument::CreateChildIfNamed(IXMLDOMNode* parent, const std::wstring& name, CXmlNodePtr& node)
{
    if (name.empty()) {
        node = parent;
        return true;
    }
    return CreateElement(name, node);
}

bool CXmlDocument::AppendChild(IXMLDOMNode* parent, IXMLDOMNode* child)
{
    CXmlNodePtr appended;
    const HRESULT hr = parent->appendChild(child, &appended);
    if (FAILED(hr)) {
        m_err.SetHr(IDS_FAILED_ADD_XML_NODE, hr);
        return false;
    }
    return true;
}

bool CXmlDocument::AppendChildIfNew(IXMLDOMNode* parent, IXMLDOMNode* child)
{
    return parent == child || AppendChild(parent, child);
}

bool CXmlDocument::SetNodeText(IXMLDOMNode* node, const std::wstring& text)
{
    const HRESULT hr = node->put_text(ATL::CComBSTR(WrapCData(text)));
    if (FAILED(hr)) {
        m_err.SetHr(IDS_FAILED_SET_XML_NODE_TEXT, hr);
        return false;
    }
    return true;
}

bool CXmlDocument::AppendTextElement(IXMLDOMNode* parent, const std::wstring& name, const std::wstring& text)
{
    CXmlNodePtr element;
    return CreateElement(name, element) && SetNodeText(element, text) && AppendChild(parent, element);
}

// The children are walked rather than selected: Wine compiles a query for
// every selection, and reading the values of a folder cache of 100,000
// entries that way takes ten seconds.
void FindXmlChildren(IXMLDOMNode* parent, const wchar_t* const* names, CXmlNodePtr* nodes, size_t count)
{
    size_t left = count;
    CXmlNodePtr child;
    if (FAILED(parent->get_firstChild(&child)))
        return;
    while (child && left > 0) {
        DOMNodeType type = NODE_INVALID;
        ATL::CComBSTR name;
        if (SUCCEEDED(child->get_nodeType(&type)) && type == NODE_ELEMENT && SUCCEEDED(child->get_nodeName(&name)) &&
            name) {
            for (size_t i = 0; i < count; ++i) {
                if (!nodes[i] && std::wcscmp(names[i], name) == 0) {
                    nodes[i] = child;
                    --left;
                    break;
                }
            }
        }
        CXmlNodePtr next;
        if (FAILED(child->get_nextSibling(&next)))
            return;
        child = std::move(next);
    }
}

bool SelectXmlChild(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CXmlNodePtr& node)
{
    node.Release();
    if (IsPlainName(name) && FindChildElement(parent, name, node))
        return true;
    const HRESULT hr = parent->selectSingleNode(ATL::CComBSTR(name), &node);
    if (SUCCEEDED(hr) && node)
        return true;
    return CheckSelected(err, hr, node, GetXmlNodePath(parent) + L" -> " + name);
}

bool SelectXmlChildren(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, CXmlNodeListPtr& list)
{
    list.Release();
    const HRESULT hr = parent->selectNodes(ATL::CComBSTR(name), &list);
    if (FAILED(hr)) {
        err.SetHr(IDS_FAILED_SELECT_XML_NODES, hr, name);
        return false;
    }
    if (!list) {
        err.Set(IDS_FAILED_SELECT_SPECIFIED_NODES, name);
        err.m_hr = E_FAIL;
        return false;
    }
    return true;
}

bool GetXmlNodeCount(CSimpleErr& err, IXMLDOMNodeList* list, long& count)
{
    const HRESULT hr = list->get_length(&count);
    if (FAILED(hr)) {
        err.SetHr(IDS_FAILED_COUNT_XML_NODES, hr);
        return false;
    }
    return true;
}

bool GetXmlNodeItem(CSimpleErr& err, IXMLDOMNodeList* list, long index, CXmlNodePtr& node)
{
    node.Release();
    const HRESULT hr = list->get_item(index, &node);
    if (FAILED(hr) || !node) {
        err.SetHr(IDS_FAILED_GET_XML_NODE_ITEM, FAILED(hr) ? hr : E_FAIL);
        return false;
    }
    return true;
}

bool ReadXmlText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, std::wstring& text)
{
    CXmlNodePtr node;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, name, node))
        return false;
    ATL::CComBSTR value;
    const HRESULT hr = node->get_text(&value);
    if (FAILED(hr)) {
        err.SetHr(IDS_FAILED_READ_XML_NODE_TEXT, hr);
        return false;
    }
    text.assign(value ? static_cast<const wchar_t*>(value) : L"", value.Length());
    if (text.find(kXmlTextBegin) != std::wstring::npos)
        text = UnwrapCData(text);
    return true;
}

long ClipXmlListCount(long count, long maxCount, IXMLDOMNode* list)
{
    if (count <= maxCount)
        return count;
    const std::wstring note = GetXmlNodePath(list) + L": " + IntToWString(count) + L" items, the first " +
                              IntToWString(maxCount) + L" read, the rest ignored\n";
    ::OutputDebugStringW(note.c_str());
    return maxCount;
}

std::wstring GetXmlNodePath(IXMLDOMNode* node)
{
    if (!node)
        return L"(!null)";
    std::vector<std::wstring> names;
    for (CXmlNodePtr current = node; current;) {
        names.push_back(NodeName(current));
        CXmlNodePtr parent;
        if (FAILED(current->get_parentNode(&parent)))
            break;
        current = parent;
    }
    std::wstring path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty())
            path += L"/";
        path += *name;
    }
    return path;
}

std::wstring UnwrapCData(const std::wstring& text)
{
    std::wstring result;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t begin = text.find(kXmlTextBegin, pos);
        if (begin == std::wstring::npos)
            break;
        const size_t end = text.find(kXmlTextEnd, begin + kBeginLength);
        if (end == std::wstring::npos)
            break;
        result.append(text, pos, begin - pos);
        result.append(text, begin + kBeginLength, end - begin - kBeginLength);
        pos = end + kEndLength;
    }
    if (pos < text.size())
        result.append(text, pos, std::wstring::npos);
    return result;
}

std::wstring WrapCData(const std::wstring& text)
{
    if (text.find_first_of(kNeedsMarkers) == std::wstring::npos)
        return text;
    // One pass: replacing in place would shift the rest of the text at
    // every end marker, quadratic in their number.
    std::wstring wrapped = kXmlTextBegin;
    wrapped.reserve(text.size() + kBeginLength + kEndLength);
    size_t pos = 0;
    for (size_t end = text.find(kXmlTextEnd); end != std::wstring::npos; end = text.find(kXmlTextEnd, pos)) {
        wrapped.append(text, pos, end - pos);
        wrapped += kSplitEnd;
        pos = end + kEndLength;
    }
    wrapped.append(text, pos, std::wstring::npos);
    return wrapped + kXmlTextEnd;
}
