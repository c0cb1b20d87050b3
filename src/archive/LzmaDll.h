#pragma once

#include <windows.h>
#include <propidl.h>

#include <memory>
#include <string>
#include <vector>

// The 7-Zip library's exports, as it publishes them.
using GetNumberOfFormatsFunc = HRESULT(WINAPI*)(UINT32* count);
using GetHandlerProperty2Func = HRESULT(WINAPI*)(UINT32 formatIndex, PROPID propId, PROPVARIANT* value);
// Answers 0 (not the format), 1 (the format) or 2 (more bytes needed).
using IsArcFunc = UINT32(WINAPI*)(const BYTE* bytes, size_t size);
using GetIsArcFunc = HRESULT(WINAPI*)(UINT32 formatIndex, IsArcFunc* isArc);
using CreateObjectFunc = HRESULT(WINAPI*)(const GUID* classId, const GUID* interfaceId, void** object);

class CDll;

// One archive format of the 7-Zip library.
class CLzmaHandler
{
public:
    // Reads the format's name, class ID, extensions and signature test from
    // the loaded library; throws IDS_7Z_ERROR or
    // IDS_FAILED_CONVERT_VARIANT_DATA.
    void Init(const CDll& dll, UINT32 formatIndex);
    // 0: not this format, 1: this format, 2: more bytes needed.
    UINT32 IsArc(const BYTE* bytes, size_t size) const;
    // A new IInArchive of the format, one reference owned by the caller;
    // throws IDS_7Z_ERROR.
    void* CreateArchive() const;

    UINT32 GetFormatIndex() const { return m_formatIndex; }
    const std::wstring& GetName() const { return m_name; }
    const GUID& GetClassId() const { return m_classId; }
    const std::vector<std::wstring>& GetExtensions() const { return m_extensions; }

private:
    // The library stays loaded until exit.
    CreateObjectFunc m_createObject = nullptr;
    UINT32 m_formatIndex = 0xFFFFFFFF;
    std::wstring m_name;
    GUID m_classId{};
    std::vector<std::wstring> m_extensions;
    IsArcFunc m_isArc = nullptr;
};

// The loaded 7-Zip library and its formats. One per process, reached
// through GetInstance; an empty one offers no formats.
class CDll
{
public:
    CDll();
    virtual ~CDll();
    CDll(const CDll&) = delete;
    CDll& operator=(const CDll&) = delete;

    static CDll* GetInstance();

    // Throws IDS_FAILED_LOAD_LIBRARY, IDS_FAILED_GET_PROCEDURE_ADDRESS and the
    // errors of reading the formats.
    void Load(const std::wstring& path);
    // Throws IDS_FAILED_LOAD_LIBRARY.
    void Open(const std::wstring& path);
    // Throws IDS_FAILED_FREE_LIBRARY and then keeps the module.
    void Free();
    // Throws IDS_FAILED_LOAD_LIBRARY without a module,
    // IDS_FAILED_GET_PROCEDURE_ADDRESS when the export is missing.
    FARPROC GetProc(const char* name) const;
    void EnumFormats();

    const std::vector<std::shared_ptr<CLzmaHandler>>& GetHandlers() const { return m_handlers; }
    const std::wstring& GetPath() const { return m_path; }

    GetNumberOfFormatsFunc m_getNumberOfFormats = nullptr;
    GetHandlerProperty2Func m_getHandlerProperty2 = nullptr;
    GetIsArcFunc m_getIsArc = nullptr;
    CreateObjectFunc m_createObject = nullptr;

private:
    HMODULE m_module = nullptr;
    std::wstring m_path;
    std::vector<std::shared_ptr<CLzmaHandler>> m_handlers;
};
