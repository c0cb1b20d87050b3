/*
 * Loads the 7-Zip library at run time, looks up its exports and turns the formats it reports into
 * handlers that test bytes and create archive objects. Load fixes the order: Open frees the old
 * module and loads the new one, the entry points are resolved, then EnumFormats fills the handler
 * list through them. A handler copies the function pointers it needs, so it calls into the module
 * without going back to CDll. Teardown clears the kept archivers before the module goes, since
 * their objects may run code inside it.
 */
#include "archive/LzmaDll.h"

#include "archive/LzmaInterfaces.h"
#include "archive/LzmaProp.h"
#include "archive/OpenArchivers.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/Strings.h"
#include "resources/strings/archive.h"

#include <propidl.h>

#include <cstring>

namespace {

// These number a format's properties. An archive item's properties, such as kpidPath, are a
// separate set asked through IInArchive::GetProperty.
constexpr PROPID kPropName = 0;
constexpr PROPID kPropClassId = 1;
constexpr PROPID kPropExtensions = 2;

// The two signatures agree in six bytes and part at the seventh, 0x00 against 0x01, so no file
// matches both.
const BYTE kRarSignature[] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
const BYTE kRar5Signature[] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00};

CDll* s_instance = nullptr;

// Entry points are typed by what the library publishes.
template <class TFunc>
TFunc ProcAs(FARPROC proc)
{
    return reinterpret_cast<TFunc>(reinterpret_cast<void*>(proc));
}

HRESULT LastErrorHr()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

void GetProperty(const CDll& dll, UINT32 index, PROPID id, CPropVariant& value)
{
    CheckLzmaCall(dll.m_getHandlerProperty2(index, id, &value), L"GetHandlerProperty2");
}

std::wstring TextProperty(const CDll& dll, UINT32 index, PROPID id)
{
    CPropVariant value;
    GetProperty(dll, index, id, value);
    if (value.vt == VT_EMPTY)
        return {};
    if (value.vt != VT_BSTR)
        ThrowLzmaConvertError(value, L"std::wstring");
    const BSTR text = value.bstrVal;
    // A null BSTR is a valid empty string. Otherwise the length comes from the BSTR itself, not
    // from a search for a terminator.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

GUID GuidProperty(const CDll& dll, UINT32 index, PROPID id)
{
    CPropVariant value;
    GetProperty(dll, index, id, value);
    const BSTR bytes = value.vt == VT_BSTR ? value.bstrVal : nullptr;
    // The class ID comes as raw bytes in a BSTR, so the length is counted in bytes: fewer than 16
    // are refused, further ones ignored.
    if (!bytes || SysStringByteLen(bytes) < sizeof(GUID))
        ThrowLzmaConvertError(value, L"GUID");
    GUID guid;
    std::memcpy(&guid, bytes, sizeof(guid));
    return guid;
}

UINT32 MatchSignature(const BYTE* bytes, size_t size, const BYTE* signature, size_t length)
{
    // Too few bytes leave the question open without a comparison: 5 bytes against the 7 of
    // kRarSignature give 2.
    if (size < length)
        return 2;
    return std::memcmp(bytes, signature, length) == 0 ? 1 : 0;
}

}  // namespace

void CLzmaHandler::Init(const CDll& dll, UINT32 formatIndex)
{
    m_formatIndex = formatIndex;
    m_name = TextProperty(dll, formatIndex, kPropName);
    m_classId = GuidProperty(dll, formatIndex, kPropClassId);
    std::vector<std::wstring> pieces;
    SplitString(pieces, TextProperty(dll, formatIndex, kPropExtensions), L" ");
    m_extensions.clear();
    for (std::wstring& piece : pieces) {
        if (!piece.empty())
            m_extensions.push_back(std::move(piece));
    }
    CheckLzmaCall(dll.m_getIsArc(formatIndex, &m_isArc), L"GetIsArc");
    m_createObject = dll.m_createObject;
}

UINT32 CLzmaHandler::IsArc(const BYTE* bytes, size_t size) const
{
    // The library's own test decides alone when there is one; the signatures below serve only the
    // two named formats without it.
    if (m_isArc)
        return m_isArc(bytes, size);
    if (m_name == L"Rar")
        return MatchSignature(bytes, size, kRarSignature, sizeof(kRarSignature));
    if (m_name == L"Rar5")
        return MatchSignature(bytes, size, kRar5Signature, sizeof(kRar5Signature));
    return 0;
}

void* CLzmaHandler::CreateArchive() const
{
    void* archive = nullptr;
    CheckLzmaCall(m_createObject ? m_createObject(&m_classId, &__uuidof(lzma::IInArchive), &archive) : E_POINTER,
              L"CreateObject");
    return archive;
}

CDll::CDll()
{
    s_instance = this;
}

CDll::~CDll()
{
    // A CDll constructed later has replaced the pointer, and its registration must survive this
    // one's end.
    if (s_instance == this)
        s_instance = nullptr;
    // Kept archivers may hold the library's objects.
    COpenArchivers::GetInstance().Clear();
    m_handlers.clear();
    if (m_module)
        FreeLibrary(m_module);
}

CDll* CDll::GetInstance()
{
    return s_instance;
}

void CDll::Open(const std::wstring& path)
{
    Free();
    m_path = path;
    m_module = LoadLibraryW(path.c_str());
    if (!m_module)
        ThrowErrorHr(IDS_FAILED_LOAD_LIBRARY, LastErrorHr(), m_path);
}

void CDll::Free()
{
    COpenArchivers::GetInstance().Clear();
    // A failure throws before anything below is reset, so module, entry points and handlers stay
    // usable together; the kept archivers are already gone by then.
    if (m_module && !FreeLibrary(m_module))
        ThrowErrorHr(IDS_FAILED_FREE_LIBRARY, LastErrorHr(), m_path);
    // Handlers and entry points of a freed library must not be called.
    m_handlers.clear();
    m_getNumberOfFormats = nullptr;
    m_getHandlerProperty2 = nullptr;
    m_getIsArc = nullptr;
    m_createObject = nullptr;
    m_module = nullptr;
    m_path.clear();
}

FARPROC CDll::GetProc(const char* name) const
{
    if (!m_module)
        ThrowErrorHr(IDS_FAILED_LOAD_LIBRARY, E_POINTER, m_path);
    const FARPROC proc = GetProcAddress(m_module, name);
    if (!proc) {
        // Taken at once, because the conversion below may overwrite the thread's last error.
        const HRESULT hr = LastErrorHr();
        std::wstring wideName;
        ToWide(CP_THREAD_ACP, name, std::strlen(name), wideName);
        ThrowErrorHr(IDS_FAILED_GET_PROCEDURE_ADDRESS, hr, wideName, m_path);
    }
    return proc;
}

void CDll::Load(const std::wstring& path)
{
    Open(path);
    // All four are resolved before EnumFormats, whose Init calls use two of them without a null
    // check.
    m_getNumberOfFormats = ProcAs<GetNumberOfFormatsFunc>(GetProc("GetNumberOfFormats"));
    m_getHandlerProperty2 = ProcAs<GetHandlerProperty2Func>(GetProc("GetHandlerProperty2"));
    m_getIsArc = ProcAs<GetIsArcFunc>(GetProc("GetIsArc"));
    m_createObject = ProcAs<CreateObjectFunc>(GetProc("CreateObject"));
    EnumFormats();
}

void CDll::EnumFormats()
{
    UINT32 count = 0;
    CheckLzmaCall(m_getNumberOfFormats ? m_getNumberOfFormats(&count) : E_POINTER, L"GetNumberOfFormats");
    m_handlers.clear();
    // A skipped format leaves no gap: if index 1 of 3 fails, m_handlers holds formats 0 and 2 at
    // positions 0 and 1. Use GetFormatIndex, not the position, when asking the library.
    for (UINT32 i = 0; i < count; ++i) {
        auto handler = std::make_shared<CLzmaHandler>();
        try {
            handler->Init(*this, i);
        } catch (...) {
            // A format the library cannot describe is simply not offered.
            continue;
        }
        m_handlers.push_back(std::move(handler));
    }
}
